/*
 * Implements the client-side checks of the four account forms. Each returns a FormVerdict that
 * passes by default and is filled by fail() on the first rule broken. Checks run in a fixed order,
 * so the message shown belongs to the earliest failing field. Only registration failures set
 * emptied bits; the login, reset and update checks never ask for boxes to be emptied.
 */
#include "game/accounts/FormRules.h"

#include "game/accounts/AccountTexts.h"
#include "game/accounts/Validators.h"
#include "game/protocol/AccountRules.h"

namespace tolvek
{

namespace
{

// emptied defaults to NO_BOX, which every non-registration check relies on.
FormVerdict fail(const char* text, unsigned emptied = NO_BOX)
{
    FormVerdict verdict;
    verdict.passed = false;
    verdict.text = text;
    verdict.emptied = emptied;
    return verdict;
}

// Every registration failure empties both password boxes; an email failure adds the email
// confirmation, giving 1|2|4 = 7.
const unsigned PASSWORDS = PASSWORD_BOX | PASSWORD_CONFIRMATION_BOX;

} // namespace

FormVerdict checkLoginForm(const std::string& userNameOrEmail, const std::string& password)
{
    if (userNameOrEmail.empty())
        return fail(texts::ENTER_USER_NAME_OR_EMAIL);
    if (password.empty())
        return fail(texts::ENTER_PASSWORD);
    // An e-mail is checked by the server alone.
    if (contains(userNameOrEmail, "@"))
        return FormVerdict();
    // A name with other characters is reported with NO_MATCH rather than a format message.
    if (!isNameOfLettersDigitsUnderscoresDots(userNameOrEmail))
        return fail(texts::NO_MATCH);
    return FormVerdict();
}

FormVerdict checkRegistrationForm(const RegistrationForm& form)
{
    if (form.userName.empty())
        return fail(texts::ENTER_USER_NAME, PASSWORDS);
    // size() counts bytes, not characters, so multi-byte letters count more than once.
    if (form.userName.size() < MIN_USER_NAME_BYTES)
        return fail(texts::SHORT_USER_NAME, PASSWORDS);
    if (!isNameOfLettersDigitsUnderscoresDots(form.userName))
        return fail(texts::ENTER_USER_NAME, PASSWORDS);
    if (!hasEmailShape(form.email))
        return fail(texts::ENTER_VALID_EMAIL, EMAIL_CONFIRMATION_BOX | PASSWORDS);
    if (form.emailConfirmation != form.email)
        return fail(texts::EMAIL_CONFIRMATION_FAILED, EMAIL_CONFIRMATION_BOX | PASSWORDS);
    if (form.password.empty())
        return fail(texts::DEFINE_PASSWORD, PASSWORDS);
    if (form.password.size() < MIN_PASSWORD_BYTES)
        return fail(texts::SHORT_PASSWORD, PASSWORDS);
    if (form.passwordConfirmation != form.password)
        return fail(texts::PASSWORD_CONFIRMATION_FAILED, PASSWORDS);
    return FormVerdict();
}

FormVerdict checkPasswordResetForm(const std::string& email)
{
    return hasEmailShape(email) ? FormVerdict() : fail(texts::ENTER_VALID_EMAIL);
}

FormVerdict checkAccountUpdateForm(const AccountUpdateForm& form)
{
    // Each new value is checked only when it was typed, since an empty field leaves that part
    // unchanged; the current password is required in every case.
    if (!form.newEmail.empty())
    {
        // The update form uses the protocol's validators, while registration uses hasEmailShape
        // and the character check.
        if (!game_network::EmailValidator().isValid(form.newEmail))
            return fail(texts::ENTER_VALID_EMAIL);
        if (form.newEmailConfirmation != form.newEmail)
            return fail(texts::EMAIL_CONFIRMATION_FAILED);
    }
    if (!form.newUserName.empty())
    {
        if (!game_network::UsernameValidator().isValid(form.newUserName))
            return fail(texts::ENTER_VALID_USER_NAME);
        if (form.newUserNameConfirmation != form.newUserName)
            return fail(texts::USER_NAME_CONFIRMATION_FAILED);
    }
    if (!form.newPassword.empty())
    {
        if (form.newPassword.size() < MIN_PASSWORD_BYTES)
            return fail(texts::SHORT_PASSWORD);
        if (form.newPasswordConfirmation != form.newPassword)
            return fail(texts::PASSWORD_CONFIRMATION_FAILED);
    }
    if (form.currentPassword.empty())
        return fail(texts::ENTER_PASSWORD);
    return FormVerdict();
}

} // namespace tolvek
