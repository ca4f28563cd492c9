/*
 * Tests the account form rules for login, registration, password reset and account update, along
 * with the email and user-name validators and the text each window shows for a server result code.
 * Each form check returns a FormVerdict, whose passed, text and emptied fields are compared with a
 * table row; an empty expected text means the form must pass. The rows in each table fail one step
 * later than the row before, so they pin the order of the checks and show that only the first
 * failure's text is reported. Registration rows also pin which boxes that failure clears, as an OR
 * of box flags.
 */
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "game/accounts/AccountTexts.h"
#include "game/accounts/FormRules.h"
#include "game/accounts/Validators.h"

using namespace tolvek;

namespace
{

// One login row: the typed name, the typed password and the text expected from the first step that
// fails.
struct LoginCase
{
    std::string name;
    std::string password;
    std::string text; // empty: passes
};

class LoginFormTest : public ::testing::TestWithParam<LoginCase>
{
};

TEST_P(LoginFormTest, ShowsTheFirstFailingStepsText)
{
    // Login never clears a box, so every row expects emptied to be NO_BOX whatever step fails.
    const FormVerdict verdict = checkLoginForm(GetParam().name, GetParam().password);
    EXPECT_EQ(GetParam().text.empty(), verdict.passed);
    EXPECT_EQ(GetParam().text, verdict.text);
    EXPECT_EQ(unsigned(NO_BOX), verdict.emptied);
}

// The name is checked before the password, so the row with both empty still shows the name text;
// "ana.b_c" passes, while "ana-bc" fails on its hyphen.
INSTANTIATE_TEST_SUITE_P(
    Steps, LoginFormTest,
    ::testing::Values(LoginCase{"", "secret", texts::ENTER_USER_NAME_OR_EMAIL}, LoginCase{"", "", texts::ENTER_USER_NAME_OR_EMAIL},
                      LoginCase{"ana.b_c", "", texts::ENTER_PASSWORD}, LoginCase{"ana.b_c", "secret", ""},
                      LoginCase{"ana-bc", "secret", texts::NO_MATCH},
                      // Any text with "@" goes to the server unchecked.
                      LoginCase{"a-b c@x", "secret", ""},
                      // Only "_" and "." are left out: a name of nothing else passes.
                      LoginCase{"._._", "secret", ""},
                      // A letter beyond ASCII is no letter here.
                      LoginCase{"J\xc3\xbcrgen", "secret", texts::NO_MATCH}));

// One registration row; the label becomes the generated test's name, and emptied is the expected
// mask of box flags.
struct RegistrationCase
{
    std::string label;
    RegistrationForm form;
    std::string text; // empty: passes
    unsigned emptied;
};

// Builds a form in the field order name, email, email confirmation, password, password
// confirmation, so each row's arguments read in that order.
RegistrationForm form(const std::string& name, const std::string& email, const std::string& emailConfirmation,
                      const std::string& password, const std::string& passwordConfirmation)
{
    return RegistrationForm{name, email, emailConfirmation, password, passwordConfirmation};
}

// Every failing registration row clears at least both password boxes, so the passwords are retyped
// after any error.
const unsigned PASSWORDS = PASSWORD_BOX | PASSWORD_CONFIRMATION_BOX;
// An email failure also clears the email confirmation box, but the email box itself stays filled.
const unsigned EMAIL_AND_PASSWORDS = EMAIL_CONFIRMATION_BOX | PASSWORDS;

class RegistrationFormTest : public ::testing::TestWithParam<RegistrationCase>
{
};

TEST_P(RegistrationFormTest, ShowsTheFirstFailingStepsTextAndEmptiesItsBoxes)
{
    const FormVerdict verdict = checkRegistrationForm(GetParam().form);
    EXPECT_EQ(GetParam().text.empty(), verdict.passed);
    EXPECT_EQ(GetParam().text, verdict.text);
    EXPECT_EQ(GetParam().emptied, verdict.emptied);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, RegistrationFormTest,
    ::testing::Values(
        RegistrationCase{"NameEmpty", form("", "", "", "", ""), texts::ENTER_USER_NAME, PASSWORDS},
        RegistrationCase{"NameOfFive", form("abcde", "a@b.cd", "a@b.cd", "12345678", "12345678"),
                         texts::SHORT_USER_NAME, PASSWORDS},
        RegistrationCase{"NameOfSixEndingInBang", form("abcde!", "a@b.cd", "a@b.cd", "12345678", "12345678"),
                         texts::ENTER_USER_NAME, PASSWORDS},
        RegistrationCase{"NameBeyondAscii", form("J\xc3\xbcrgen", "a@b.cd", "a@b.cd", "12345678", "12345678"),
                         texts::ENTER_USER_NAME, PASSWORDS},
        RegistrationCase{"EmailEmpty", form("abcdef", "", "", "12345678", "12345678"), texts::ENTER_VALID_EMAIL,
                         EMAIL_AND_PASSWORDS},
        RegistrationCase{"EmailWithoutAt", form("abcdef", "ab.cdef", "ab.cdef", "12345678", "12345678"),
                         texts::ENTER_VALID_EMAIL, EMAIL_AND_PASSWORDS},
        RegistrationCase{"EmailWithoutDot", form("abcdef", "ab@cdef", "ab@cdef", "12345678", "12345678"),
                         texts::ENTER_VALID_EMAIL, EMAIL_AND_PASSWORDS},
        RegistrationCase{"EmailOfFive", form("abcdef", "a@b.c", "a@b.c", "12345678", "12345678"),
                         texts::ENTER_VALID_EMAIL, EMAIL_AND_PASSWORDS},
        RegistrationCase{"EmailConfirmationDiffers", form("abcdef", "a@b.cd", "a@b.ce", "12345678", "12345678"),
                         texts::EMAIL_CONFIRMATION_FAILED, EMAIL_AND_PASSWORDS},
        RegistrationCase{"PasswordEmpty", form("abcdef", "a@b.cd", "a@b.cd", "", ""), texts::DEFINE_PASSWORD,
                         PASSWORDS},
        RegistrationCase{"PasswordOfSeven", form("abcdef", "a@b.cd", "a@b.cd", "1234567", "1234567"),
                         texts::SHORT_PASSWORD, PASSWORDS},
        RegistrationCase{"PasswordConfirmationDiffers", form("abcdef", "a@b.cd", "a@b.cd", "12345678", "12345679"),
                         texts::PASSWORD_CONFIRMATION_FAILED, PASSWORDS},
        RegistrationCase{"SixEightAndSixPass", form("ab_c.d", "a@b.cd", "a@b.cd", "12345678", "12345678"), "",
                         NO_BOX}),
    [](const ::testing::TestParamInfo<RegistrationCase>& info) { return info.param.label; });

TEST(PasswordResetFormTest, TakesAnEmailWithAtAndDotOfSixBytesOrMore)
{
    for (const char* email : {"", "a@b.c", "abcdef", "ab@cdef"})
    {
        const FormVerdict verdict = checkPasswordResetForm(email);
        EXPECT_FALSE(verdict.passed) << email;
        EXPECT_EQ(texts::ENTER_VALID_EMAIL, verdict.text);
    }
    EXPECT_TRUE(checkPasswordResetForm("a@b.cd").passed);
}

// One update row; an empty text means the form passes.
struct UpdateCase
{
    std::string label;
    AccountUpdateForm form;
    std::string text;
};

// Field order is new email, its confirmation, new name, its confirmation, new password, its
// confirmation, then the current password.
AccountUpdateForm update(const std::string& email, const std::string& emailConfirmation, const std::string& name,
                         const std::string& nameConfirmation, const std::string& password,
                         const std::string& passwordConfirmation, const std::string& current)
{
    return AccountUpdateForm{email, emailConfirmation, name, nameConfirmation, password, passwordConfirmation,
                             current};
}

class AccountUpdateFormTest : public ::testing::TestWithParam<UpdateCase>
{
};

TEST_P(AccountUpdateFormTest, ChecksOnlyTheValuesToChange)
{
    const FormVerdict verdict = checkAccountUpdateForm(GetParam().form);
    EXPECT_EQ(GetParam().text.empty(), verdict.passed);
    EXPECT_EQ(GetParam().text, verdict.text);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, AccountUpdateFormTest,
    ::testing::Values(
        UpdateCase{"EmailWithoutDotAfterAt", update("a@bc", "a@bc", "", "", "", "", "current"),
                   texts::ENTER_VALID_EMAIL},
        UpdateCase{"EmailWithBlank", update("a b@c.d", "a b@c.d", "", "", "", "", "current"), texts::ENTER_VALID_EMAIL},
        UpdateCase{"EmailConfirmationDiffers", update("a@b.c", "a@b.d", "", "", "", "", "current"),
                   texts::EMAIL_CONFIRMATION_FAILED},
        UpdateCase{"NameWithHyphen", update("", "", "abc-def", "abc-def", "", "", "current"),
                   texts::ENTER_VALID_USER_NAME},
        UpdateCase{"NameConfirmationDiffers", update("", "", "abc_def", "abc_deg", "", "", "current"),
                   texts::USER_NAME_CONFIRMATION_FAILED},
        UpdateCase{"PasswordOfSeven", update("", "", "", "", "1234567", "1234567", "current"), texts::SHORT_PASSWORD},
        UpdateCase{"PasswordConfirmationDiffers", update("", "", "", "", "12345678", "12345679", "current"),
                   texts::PASSWORD_CONFIRMATION_FAILED},
        UpdateCase{"CurrentPasswordEmpty", update("a@b.c", "a@b.c", "", "", "", "", ""), texts::ENTER_PASSWORD},
        // Bad values left empty are not looked at.
        UpdateCase{"OnlyAPasswordOfEight", update("", "bad", "", "bad", "12345678", "12345678", "current"), ""},
        UpdateCase{"AllThree", update("a@b.c.d", "a@b.c.d", "abc.def", "abc.def", "12345678", "12345678", "c"), ""}),
    [](const ::testing::TestParamInfo<UpdateCase>& info) { return info.param.label; });

TEST(AccountUpdateFormTest, ChangesNothingWhenTheThreeNewValuesAreEmpty)
{
    // Only the three new values decide this: confirmations and the current password are ignored,
    // and a new password alone counts as a change.
    EXPECT_TRUE(update("", "x", "", "y", "", "z", "current password").changesNothing());
    EXPECT_FALSE(update("", "", "", "", "12345678", "", "").changesNothing());
}

TEST(ValidatorsTest, MatchTheWholeText)
{
    const game_network::EmailValidator email;
    for (const char* good : {"a@b.c", "ana@example.org", "a@b.c.d.e", "a.b@c.d"})
        EXPECT_TRUE(email.isValid(good)) << good;
    for (const char* bad : {"a@bc", "a b@c.d", "a@b@c.d", "@b.c", "a@.c", "a@b.", "x a@b.c", "a@b.c d"})
        EXPECT_FALSE(email.isValid(bad)) << bad;

    const game_network::UsernameValidator name;
    for (const char* good : {"abcdef", "ab_c.d", "______", "Ana2000"})
        EXPECT_TRUE(name.isValid(good)) << good;
    for (const char* bad : {"abcde", "abc-def", "abc def", "J\xc3\xbcrgen1", "abcdef!"})
        EXPECT_FALSE(name.isValid(bad)) << bad;
}

struct ResultCase
{
    std::string window;
    int code;
    std::string text;
};

// Routes a row to its window's text function, and any window name other than the first three goes
// to password reset. Registration gets a fixed typed name and email so the texts that quote them
// can be matched.
std::string resultText(const ResultCase& row)
{
    if (row.window == "login")
        return loginResultText(row.code);
    if (row.window == "registration")
        return registrationResultText(row.code, "typed_name", "typed@mail.org");
    if (row.window == "update")
        return accountUpdateResultText(row.code);
    return resetPasswordResultText(row.code);
}

TEST(ResultTextsTest, EachWindowShowsItsTextAndUnexpectedErrorForAnyOtherCode)
{
    // Code 0 gives an empty text for login and update, while registration and reset show a success
    // text. Codes past each window's known ones, and negative codes, give "Unexpected error!".
    const std::vector<ResultCase> rows = {
        {"login", 0, ""},
        {"login", 1, "Username/email and password doesn't match!"},
        {"login", 2, "Your account is being used in another location!"},
        {"login", 3, "Server failed to validate your login, please try again!"},
        {"login", 4, "Unexpected error!"},
        {"login", -1, "Unexpected error!"},
        {"registration", 0, "#00FF00User successfully registered!#FF0000"},
        {"registration", 1, "Username typed_name is already taken!"},
        {"registration", 2, "Email typed@mail.org is already registered!"},
        {"registration", 3, "Server failed to execute your registration, please try again!"},
        {"registration", 99, "Unexpected error!"},
        {"update", 0, ""},
        {"update", 1, "Wrong password!"},
        {"update", 2, "Email is already registered!"},
        {"update", 3, "Username is already registered!"},
        {"update", 4, "Server failed to validate your account, please try again!"},
        {"update", 5, "Unexpected error!"},
        {"reset", 0, "Your password was reset.\nCheck your email to retrieve it."},
        {"reset", 1, "There are no accounts using this email!"},
        {"reset", 2, "Server failed to reset your password, please try again!"},
        {"reset", 3, "Unexpected error!"},
    };
    for (const ResultCase& row : rows)
        EXPECT_EQ(row.text, resultText(row)) << row.window << " " << row.code;
}

} // namespace
