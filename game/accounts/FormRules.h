#pragma once

// The checks the account windows make before a request leaves: each gives the
// text to show and, for the registration, the boxes to empty.

#include <string>

namespace tolvek
{

// Boxes a failed registration empties, as bits.
enum EmptiedBox : unsigned
{
    NO_BOX = 0,
    EMAIL_CONFIRMATION_BOX = 1,
    PASSWORD_BOX = 2,
    PASSWORD_CONFIRMATION_BOX = 4
};

struct FormVerdict
{
    bool passed = true;
    std::string text;
    unsigned emptied = NO_BOX;
};

struct RegistrationForm
{
    std::string userName;
    std::string email;
    std::string emailConfirmation;
    std::string password;
    std::string passwordConfirmation;
};

struct AccountUpdateForm
{
    std::string newEmail;
    std::string newEmailConfirmation;
    std::string newUserName;
    std::string newUserNameConfirmation;
    std::string newPassword;
    std::string newPasswordConfirmation;
    std::string currentPassword;

    bool changesNothing() const { return newEmail.empty() && newUserName.empty() && newPassword.empty(); }
};

FormVerdict checkLoginForm(const std::string& userNameOrEmail, const std::string& password);
FormVerdict checkRegistrationForm(const RegistrationForm& form);
FormVerdict checkPasswordResetForm(const std::string& email);
// For a form that changes something.
FormVerdict checkAccountUpdateForm(const AccountUpdateForm& form);

} // namespace tolvek
