#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace master_server
{

// Argon2id hashing on one worker thread of its own, so that the server's
// network thread keeps answering while a password is hashed. Each job's
// answer is handed to its callback on the worker thread.
class PasswordHasher
{
public:
    // An empty hash: the hashing failed.
    typedef std::function<void(const std::string& hash)> HashDone;
    typedef std::function<void(bool matches)> VerifyDone;

    // Throws when the crypto library cannot start.
    PasswordHasher();
    // Drops the jobs not begun and waits for the one under way.
    ~PasswordHasher();
    PasswordHasher(const PasswordHasher&) = delete;
    PasswordHasher& operator=(const PasswordHasher&) = delete;

    void hash(const std::string& password, HashDone done);
    void verify(const std::string& hash, const std::string& password, VerifyDone done);

    // Any other work for the same thread, after the jobs before it.
    void post(std::function<void()> job);

    static std::string hashNow(const std::string& password);
    static bool verifyNow(const std::string& hash, const std::string& password);
    // Letters and digits drawn from the system's random source.
    static std::string randomPassword(std::size_t length);

private:
    void run();

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> jobs;
    bool stopping = false;
    std::thread worker;
};

} // namespace master_server
