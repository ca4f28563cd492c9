/*
 * Holds the fixed messages that the login, registration, account-update and password-reset windows
 * put in their error boxes. It also declares functions that turn a server result code into one of
 * these messages. The form checks in FormRules.cpp use the constants directly, and so do the login
 * handlers for local failures such as a lost master connection.
 */
#pragma once

// What the account windows tell the player.

#include <string>

namespace tolvek
{

namespace texts
{
// Login messages; each window shows one in its error text box.
const char* const ENTER_USER_NAME_OR_EMAIL = "Please enter your username or email!";
const char* const ENTER_PASSWORD = "Please enter your password!";
const char* const NO_MATCH = "Username/email and password doesn't match!";
const char* const ACCOUNT_IN_USE = "Your account is being used in another location!";
// Both login handlers show this when the master connection drops while an answer is still awaited,
// and the login window also shows it when the request cannot be sent.
const char* const LOGIN_FAILED = "Server failed to validate your login, please try again!";
const char* const UNEXPECTED = "Unexpected error!";

// Registration messages; this one is shown both for an empty name and for a name with characters
// outside the allowed set.
const char* const ENTER_USER_NAME = "Please enter a username [Aa-Zz, 0-9, _, .]!";
// Chosen when the name's byte count is below MIN_USER_NAME_BYTES.
const char* const SHORT_USER_NAME = "Usernames must have at least 6 characters!";
const char* const ENTER_VALID_EMAIL = "Please enter a valid email!";
const char* const EMAIL_CONFIRMATION_FAILED = "Email confirmation failed!";
const char* const DEFINE_PASSWORD = "Please define your password!";
const char* const SHORT_PASSWORD = "Passwords must have at least 8 characters!";
const char* const PASSWORD_CONFIRMATION_FAILED = "Password confirmation failed!";
const char* const REGISTERED = "#00FF00User successfully registered!#FF0000";
const char* const REGISTRATION_FAILED = "Server failed to execute your registration, please try again!";

// Messages for the account-update window.
const char* const ENTER_VALID_USER_NAME = "Please enter a valid username!";
const char* const USER_NAME_CONFIRMATION_FAILED = "Username confirmation failed!";
const char* const WRONG_PASSWORD = "Wrong password!";
const char* const EMAIL_ALREADY_REGISTERED = "Email is already registered!";
const char* const USER_NAME_ALREADY_REGISTERED = "Username is already registered!";
const char* const UPDATE_FAILED = "Server failed to validate your account, please try again!";

// Messages for the forgotten-password window.
const char* const PASSWORD_RESET = "Your password was reset.\nCheck your email to retrieve it.";
const char* const NO_ACCOUNT_WITH_EMAIL = "There are no accounts using this email!";
const char* const RESET_FAILED = "Server failed to reset your password, please try again!";
} // namespace texts

// The text each window shows for a result code; empty where a success shows none.
std::string loginResultText(int result);
std::string registrationResultText(int result, const std::string& typedUserName, const std::string& typedEmail);
std::string accountUpdateResultText(int result);
std::string resetPasswordResultText(int result);

} // namespace tolvek
