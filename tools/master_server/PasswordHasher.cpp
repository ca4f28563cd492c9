/*
 * Runs password hashing and checking on one background thread, fed by a mutex-guarded queue. hash
 * and verify copy their arguments into a job through post. run takes the jobs in order and calls
 * each callback on that thread. The destructor sets stopping, drops the waiting jobs and joins, so
 * callbacks for queued work may never run.
 */
#include "PasswordHasher.h"

#include <iostream>
#include <stdexcept>

#include <sodium.h>

namespace master_server
{

PasswordHasher::PasswordHasher()
{
    if (sodium_init() < 0)
        throw std::runtime_error("The crypto library could not start");
    // Started only after sodium_init succeeds, so a throw leaves no thread to join.
    worker = std::thread([this] { run(); });
}

PasswordHasher::~PasswordHasher()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Set under the lock so the wait predicate in run cannot miss it.
        stopping = true;
        jobs.clear();
    }
    wake.notify_all();
    worker.join();
}

void PasswordHasher::hash(const std::string& password, HashDone done)
{
    // Copies are needed because the caller's strings may be gone when the job runs.
    post([password, done] { done(hashNow(password)); });
}

void PasswordHasher::verify(const std::string& hash, const std::string& password, VerifyDone done)
{
    post([hash, password, done] { done(verifyNow(hash, password)); });
}

std::string PasswordHasher::hashNow(const std::string& password)
{
    char out[crypto_pwhash_STRBYTES];
    // On failure an empty string is returned, which HashDone callers read as a failed hash.
    if (crypto_pwhash_str_alg(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                              crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13) != 0)
        return std::string();
    return out;
}

bool PasswordHasher::verifyNow(const std::string& hash, const std::string& password)
{
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

std::string PasswordHasher::randomPassword(std::size_t length)
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string password;
    for (std::size_t i = 0; i < length; ++i)
        password += letters[randombytes_uniform(sizeof(letters) - 1)];
    return password;
}

void PasswordHasher::post(std::function<void()> job)
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Once the destructor begins, jobs are discarded and their callbacks are never called.
        if (stopping)
            return;
        jobs.push_back(job);
    }
    wake.notify_one();
}

void PasswordHasher::run()
{
    for (;;)
    {
        std::function<void()> job;
        {
            std::unique_lock<std::mutex> lock(mutex);
            wake.wait(lock, [this] { return stopping || !jobs.empty(); });
            // Stopping wins over waiting jobs, so a job queued just before destruction is dropped.
            if (stopping)
                return;
            job = jobs.front();
            jobs.pop_front();
        }
        // No exception leaves the thread.
        try
        {
            job();
        }
        catch (const std::exception& error)
        {
            std::cout << "\nA password job failed: " << error.what() << std::flush;
        }
    }
}

} // namespace master_server
