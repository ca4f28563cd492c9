/*
 * Holds the accounts in memory as a vector and mirrors every change into a tab-separated text
 * file, one account per line. The constructor reads and checks the file. add and replace change
 * the vector, rewrite the whole file through save, and restore the vector when writing fails. With
 * an empty path nothing is read or written, and save always succeeds.
 */
#include "AccountStore.h"

#include <cstring>
#include <fstream>
#include <iostream>
#include <stdexcept>

#include "engine/core/utils/PrivateFile.h"
#include "game/protocol/AccountRules.h"

namespace master_server
{

namespace
{

const char FIELD_SEPARATOR = '\t';
const char* const HASH_PREFIX = "$argon2id$";

bool noBlankOrControlByte(const std::string& text)
{
    // c is unsigned, so bytes from 0x80 up pass while spaces, control bytes and DEL fail.
    for (unsigned char c : text)
        if (c <= 0x20 || c == 0x7f)
            return false;
    return true;
}

std::vector<std::string> fields(const std::string& line)
{
    // Splitting starts with one empty field and breaks at every tab. So a, tab, tab, b gives three
    // fields with an empty middle one, and an empty line gives one field.
    std::vector<std::string> parts(1);
    for (char c : line)
    {
        if (c == FIELD_SEPARATOR)
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

} // namespace

AccountStore::AccountStore(const std::string& path) : path(path)
{
    if (path.empty())
        return;
    // A missing file leaves the loop unrun and the store empty.
    std::ifstream file(path);
    std::string line;
    int number = 0;
    while (std::getline(file, line))
    {
        ++number;
        const std::vector<std::string> parts = fields(line);
        // Duplicates are caught against the lines already read. A blank line also throws, as does
        // a line ending in a carriage return (its hash then holds a control byte) or a hash
        // shorter than the prefix.
        if (parts.size() != 3 || !isUserName(parts[0]) || !isEmail(parts[1]) ||
            parts[2].compare(0, std::strlen(HASH_PREFIX), HASH_PREFIX) != 0 || !noBlankOrControlByte(parts[2]) ||
            findByUserName(parts[0]) != -1 || findByEmail(parts[1]) != -1)
            throw std::runtime_error("Line " + std::to_string(number) + " of the account store " + path +
                                     " is no account");
        accounts.push_back(Account{parts[0], parts[1], parts[2]});
    }
}

bool AccountStore::isUserName(const std::string& name)
{
    return name.size() >= tolvek::MIN_USER_NAME_BYTES && name.size() <= MAX_USER_NAME_BYTES &&
           tolvek::isNameOfLettersDigitsUnderscoresDots(name);
}

bool AccountStore::isEmail(const std::string& email)
{
    return tolvek::hasEmailShape(email) && email.size() <= MAX_EMAIL_BYTES && noBlankOrControlByte(email);
}

bool AccountStore::isPassword(const std::string& password)
{
    return password.size() >= tolvek::MIN_PASSWORD_BYTES && password.size() <= MAX_PASSWORD_BYTES;
}

int AccountStore::findByUserName(const std::string& name) const
{
    for (std::size_t i = 0; i < accounts.size(); ++i)
        if (accounts[i].userName == name)
            return static_cast<int>(i);
    return -1;
}

int AccountStore::findByEmail(const std::string& email) const
{
    for (std::size_t i = 0; i < accounts.size(); ++i)
        if (accounts[i].email == email)
            return static_cast<int>(i);
    return -1;
}

int AccountStore::findByUserNameOrEmail(const std::string& text) const
{
    return tolvek::contains(text, "@") ? findByEmail(text) : findByUserName(text);
}

bool AccountStore::add(const Account& account)
{
    // add checks nothing itself. The caller must keep names and e-mails valid and unique, or the
    // next load of the file throws.
    accounts.push_back(account);
    if (save())
        return true;
    accounts.pop_back();
    return false;
}

bool AccountStore::replace(int index, const Account& account)
{
    // at throws on a bad index before anything changes.
    const Account old = accounts.at(index);
    accounts.at(index) = account;
    if (save())
        return true;
    accounts.at(index) = old;
    return false;
}

bool AccountStore::save() const
{
    if (path.empty())
        return true;
    std::string text;
    for (const Account& account : accounts)
        text += account.userName + FIELD_SEPARATOR + account.email + FIELD_SEPARATOR + account.passwordHash + "\n";
    // A nonzero result is an errno-style code, passed to strerror for the console line.
    const int error = utils::replacePrivateFile(path, text);
    if (error != 0)
        std::cout << "\nCouldn't write the account store " << path << ": " << std::strerror(error) << std::flush;
    return error == 0;
}

} // namespace master_server
