#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace master_server
{

// The double's accounts, one a line in a file of their own ("name", tab,
// "e-mail", tab, password hash). Without a file they live as long as the double.
class AccountStore
{
public:
    struct Account
    {
        std::string userName;
        std::string email;
        // An Argon2id string, never the password.
        std::string passwordHash;
    };

    static constexpr std::size_t MAX_USER_NAME_BYTES = 64;
    static constexpr std::size_t MAX_EMAIL_BYTES = 1024;
    static constexpr std::size_t MAX_PASSWORD_BYTES = 1024;

    // Reads the file when it exists; throws on a line it cannot take.
    explicit AccountStore(const std::string& path);

    // The rules a new or changed value must keep.
    static bool isUserName(const std::string& name);
    static bool isEmail(const std::string& email);
    static bool isPassword(const std::string& password);

    // -1 when none.
    int findByUserName(const std::string& name) const;
    int findByEmail(const std::string& email) const;
    // "@" marks an e-mail.
    int findByUserNameOrEmail(const std::string& text) const;

    const std::vector<Account>& all() const { return accounts; }
    const Account& at(int index) const { return accounts.at(index); }
    // Each change is kept at once; false (and the change undone) when the
    // file could not be written.
    bool add(const Account& account);
    bool replace(int index, const Account& account);
    const std::string& getPath() const { return path; }

private:
    bool save() const;

    std::string path;
    std::vector<Account> accounts;
};

} // namespace master_server
