// The master-server double's accounts. Passwords go to the hasher and nowhere
// else: no console line holds a password or a hash.

#include <iostream>

#include <boost/make_shared.hpp>

#include "MasterServerDouble.h"
#include "engine/core/utils/PrivateFile.h"
#include "game/protocol/AccountUpdateRequest.h"
#include "game/protocol/AccountUpdateResponse.h"
#include "game/protocol/LoginRequest.h"
#include "game/protocol/LoginResponse.h"
#include "game/protocol/LogoffRequest.h"
#include "game/protocol/RegistrationRequest.h"
#include "game/protocol/RegistrationResponse.h"
#include "game/protocol/ResetPasswordRequest.h"
#include "game/protocol/ResetPasswordResponse.h"

namespace master_server
{

using namespace game_network;

namespace
{

// Bounds raw request texts by MAX_TEXT_BYTES before any lookup or hashing. A single text over the
// bound fails the whole check.
bool fits(std::initializer_list<const std::string*> texts)
{
    for (const std::string* text : texts)
        if (text->size() > MasterServerDouble::MAX_TEXT_BYTES)
            return false;
    return true;
}

} // namespace

const char* const MasterServerDouble::OUTBOX_SUFFIX = ".outbox";

void MasterServerDouble::onAccountPacket(Session& session, const network::TcpPacket& packet)
{
    // Logoff is handled before the busy check, so it clears the account even while a hash for this
    // session is still running.
    if (packet.label() == LogoffRequest::LABEL)
    {
        if (!session.user.account.empty())
            std::cout << "\nUser " << session.user.id << " logged off " << session.user.account << std::flush;
        session.user.account.clear();
        return;
    }
    // Each session runs one hash or verification at a time. A second request while one is out gets
    // an immediate failure reply of its own kind.
    const bool busy = session.accountRequestInFlight;
    switch (packet.label())
    {
    case LoginRequest::LABEL:
        // When rebuild yields nothing, the packet gets no reply.
        if (auto request = rebuild<LoginRequest>(packet))
        {
            if (busy || !fits({&request->userNameOrEmail, &request->password}))
                reply(session, boost::make_shared<LoginResponse>("", "", LOGIN_FAILED));
            else
                login(session, request->userNameOrEmail, request->password);
        }
        break;
    case RegistrationRequest::LABEL:
        if (auto request = rebuild<RegistrationRequest>(packet))
        {
            if (busy)
                reply(session, boost::make_shared<RegistrationResponse>(REGISTRATION_FAILED));
            else
                registerAccount(session, request->userName, request->email, request->password);
        }
        break;
    case AccountUpdateRequest::LABEL:
        if (auto request = rebuild<AccountUpdateRequest>(packet))
        {
            if (busy)
                reply(session, boost::make_shared<AccountUpdateResponse>(UPDATE_FAILED));
            else
                updateAccount(session, request->currentUserName, request->currentPassword, request->newUserName,
                              request->newEmail, request->newPassword);
        }
        break;
    case ResetPasswordRequest::LABEL:
        if (auto request = rebuild<ResetPasswordRequest>(packet))
        {
            if (busy)
                reply(session, boost::make_shared<ResetPasswordResponse>(RESET_FAILED));
            else
                resetPassword(session, request->email);
        }
        break;
    default:
        break;
    }
}

void MasterServerDouble::login(Session& session, const std::string& userNameOrEmail, const std::string& password)
{
    // An unknown name or e-mail is answered at once, before any hashing.
    const int found = accounts.findByUserNameOrEmail(userNameOrEmail);
    if (found == -1)
    {
        reply(session, boost::make_shared<LoginResponse>("", "", NO_MATCH));
        return;
    }
    // The callback carries the user name and the session's id, not the index or the session. It
    // looks both up again once the verification ends, because the store and the sessions may
    // change meanwhile.
    const std::string userName = accounts.at(found).userName;
    session.accountRequestInFlight = true;
    const int userId = session.user.id;
    hasher->verify(accounts.at(found).passwordHash, password, [this, userId, userName](bool matches) {
        answerAccountRequest(userId, [&](Session& asker) {
            const int index = accounts.findByUserName(userName);
            // An account renamed meanwhile is no longer found by its old name and is answered like
            // a wrong password.
            if (!matches || index == -1)
            {
                reply(asker, boost::make_shared<LoginResponse>("", "", NO_MATCH));
                return;
            }
            // A connected session cannot log in to an account that another connected session
            // already holds.
            if (heldElsewhere(userName, userId))
            {
                reply(asker, boost::make_shared<LoginResponse>("", "", ACCOUNT_IN_USE));
                std::cout << "\nUser " << userId << " refused: " << userName << " is in use" << std::flush;
                return;
            }
            asker.user.account = userName;
            const AccountStore::Account& account = accounts.at(index);
            reply(asker, boost::make_shared<LoginResponse>(account.userName, account.email, LOGGED_IN));
            std::cout << "\nUser " << userId << " logged in as " << userName << std::flush;
        });
    });
}

void MasterServerDouble::registerAccount(Session& session, const std::string& userName, const std::string& email,
                                         const std::string& password)
{
    if (!AccountStore::isUserName(userName) || !AccountStore::isEmail(email) || !AccountStore::isPassword(password))
    {
        reply(session, boost::make_shared<RegistrationResponse>(REGISTRATION_FAILED));
        return;
    }
    if (accounts.findByUserName(userName) != -1 || accounts.findByEmail(email) != -1)
    {
        // When both are taken, the name is the one reported.
        reply(session, boost::make_shared<RegistrationResponse>(
            accounts.findByUserName(userName) != -1 ? USER_NAME_TAKEN : EMAIL_TAKEN));
        return;
    }
    session.accountRequestInFlight = true;
    const int userId = session.user.id;
    hasher->hash(password, [this, userId, userName, email](const std::string& hash) {
        answerAccountRequest(userId, [&](Session& asker) {
            // Another connection may have taken the name or the e-mail meanwhile.
            RegistrationResult result = REGISTERED;
            // The checks run again in order: name, then e-mail, then hash and write. An empty hash
            // or a failed save gives REGISTRATION_FAILED.
            if (accounts.findByUserName(userName) != -1)
                result = USER_NAME_TAKEN;
            else if (accounts.findByEmail(email) != -1)
                result = EMAIL_TAKEN;
            else if (hash.empty() || !accounts.add(AccountStore::Account{userName, email, hash}))
                result = REGISTRATION_FAILED;
            reply(asker, boost::make_shared<RegistrationResponse>(result));
            if (result == REGISTERED)
                std::cout << "\nUser " << userId << " registered " << userName << std::flush;
        });
    });
}

void MasterServerDouble::updateAccount(Session& session, const std::string& currentUserName,
                                       const std::string& currentPassword, const std::string& newUserName,
                                       const std::string& newEmail, const std::string& newPassword)
{
    const int found = accounts.findByUserName(currentUserName);
    // The asker must be logged in as currentUserName. Not being logged in as that name, an unknown
    // name or an oversized password all get WRONG_PASSWORD, the same answer as a bad password.
    if (session.user.account.empty() || currentUserName != session.user.account || found == -1 ||
        !fits({&currentPassword}))
    {
        reply(session, boost::make_shared<AccountUpdateResponse>(WRONG_PASSWORD));
        return;
    }
    // An empty new field keeps the old value. A non-empty one must meet the same rules as at
    // registration.
    if ((!newUserName.empty() && !AccountStore::isUserName(newUserName)) ||
        (!newEmail.empty() && !AccountStore::isEmail(newEmail)) ||
        (!newPassword.empty() && !AccountStore::isPassword(newPassword)))
    {
        reply(session, boost::make_shared<AccountUpdateResponse>(UPDATE_FAILED));
        return;
    }
    session.accountRequestInFlight = true;
    const int userId = session.user.id;
    // The hash is copied out, so the verification never reads the store while it may change.
    const std::string hash = accounts.at(found).passwordHash;
    hasher->verify(hash, currentPassword, [=](bool matches) {
        // The new password's hash, made on this same worker before the answer.
        const std::string newHash = matches && !newPassword.empty() ? PasswordHasher::hashNow(newPassword) : "";
        answerAccountRequest(userId, [&](Session& asker) {
            const int index = accounts.findByUserName(currentUserName);
            AccountUpdateResult result = ACCOUNT_UPDATED;
            // These checks run again inside the callback, because the session may have logged off
            // or the account been renamed meanwhile. An e-mail clash is reported before a name
            // clash. The account's own name or e-mail does not count as a clash.
            if (!matches || index == -1 || asker.user.account != currentUserName)
                result = WRONG_PASSWORD;
            else if (!newEmail.empty() && accounts.findByEmail(newEmail) != -1 &&
                     accounts.findByEmail(newEmail) != index)
                result = UPDATE_EMAIL_TAKEN;
            else if (!newUserName.empty() && accounts.findByUserName(newUserName) != -1 &&
                     accounts.findByUserName(newUserName) != index)
                result = UPDATE_USER_NAME_TAKEN;
            else if (!newPassword.empty() && newHash.empty())
                result = UPDATE_FAILED;
            if (result == ACCOUNT_UPDATED)
            {
                AccountStore::Account changed = accounts.at(index);
                if (!newUserName.empty())
                    changed.userName = newUserName;
                if (!newEmail.empty())
                    changed.email = newEmail;
                if (!newPassword.empty())
                    changed.passwordHash = newHash;
                // replace writes the file, and only when it succeeds does the session follow a new
                // user name.
                if (accounts.replace(index, changed))
                    asker.user.account = changed.userName;
                else
                    result = UPDATE_FAILED;
            }
            reply(asker, boost::make_shared<AccountUpdateResponse>(result));
            if (result == ACCOUNT_UPDATED)
                std::cout << "\nUser " << userId << " changed the account " << asker.user.account << std::flush;
        });
    });
}

void MasterServerDouble::resetPassword(Session& session, const std::string& email)
{
    const int found = accounts.findByEmail(email);
    // An unknown e-mail is answered at once, before a password is made.
    if (found == -1)
    {
        reply(session, boost::make_shared<ResetPasswordResponse>(NO_ACCOUNT_WITH_EMAIL));
        return;
    }
    // Without a store there is nowhere to mail the new password.
    if (accounts.getPath().empty())
    {
        reply(session, boost::make_shared<ResetPasswordResponse>(RESET_FAILED));
        return;
    }
    session.accountRequestInFlight = true;
    const int userId = session.user.id;
    // The new password is made before hashing and carried to the callback. There it goes into a
    // mail appended to the store's path plus OUTBOX_SUFFIX.
    const std::string password = PasswordHasher::randomPassword(RESET_PASSWORD_LENGTH);
    hasher->hash(password, [this, userId, email, password](const std::string& hash) {
        answerAccountRequest(userId, [&](Session& asker) {
            const int index = accounts.findByEmail(email);
            ResetPasswordResult result = PASSWORD_RESET;
            if (index == -1)
                result = NO_ACCOUNT_WITH_EMAIL;
            else
            {
                AccountStore::Account changed = accounts.at(index);
                changed.passwordHash = hash;
                const std::string mail = "To: " + email + "\nSubject: Your new Ombrix password\n\n" + password + "\n\n";
                // An empty hash, a failed save or a failed append each give RESET_FAILED. They are
                // tried in that order, and the first failure skips the rest.
                if (hash.empty() || !accounts.replace(index, changed) ||
                    utils::appendPrivateFile(accounts.getPath() + OUTBOX_SUFFIX, mail) != 0)
                    result = RESET_FAILED;
            }
            reply(asker, boost::make_shared<ResetPasswordResponse>(result));
            // index is read only when the reset succeeded, which rules out -1.
            if (result == PASSWORD_RESET)
                std::cout << "\nUser " << userId << " reset the password of " << accounts.at(index).userName
                          << std::flush;
        });
    });
}

bool MasterServerDouble::heldElsewhere(const std::string& account, int userId) const
{
    // Only connected sessions other than the asker's count. When reached from a login callback,
    // this runs while answerAccountRequest holds the mutex.
    for (const auto& entry : sessions)
        if (entry.first != userId && entry.second.user.connected && entry.second.user.account == account)
            return true;
    return false;
}

void MasterServerDouble::answerAccountRequest(int userId, const std::function<void(Session&)>& work)
{
    // The sessions are looked up, and work runs, under the mutex.
    std::lock_guard<std::mutex> lock(mutex);
    auto found = sessions.find(userId);
    // If the session is gone by the time the hasher answers, nothing is run and changed is not
    // called.
    if (found == sessions.end())
        return;
    Session& session = found->second;
    // The in-flight flag is cleared even when the session has disconnected. work runs only for a
    // connected session that still has a connection.
    session.accountRequestInFlight = false;
    if (session.user.connected && session.connection)
        work(session);
    changed();
}

} // namespace master_server
