/*
 * Stores the remembered login as a Boost binary archive of two deflated strings and reads it back.
 * save() serialises through the templated save member and replaces the file through
 * replacePrivateFile. load() reads at most MAX_FILE_BYTES + 1 bytes and deserialises into a
 * temporary LoginSaver before copying the credentials. Every read error, from a too-long file to a
 * text inflating past MAX_TEXT_BYTES, becomes an exception. load() catches it and turns it into
 * clear() and false.
 */
#include "game/accounts/LoginSaver.h"

#include <cstring>
#include <fstream>
#include <iostream>
#include <stdexcept>

#include <unistd.h>

#include <boost/serialization/string.hpp>

#include "engine/core/boost_wrapper/BinaryIArchive.h"
#include "engine/core/boost_wrapper/BinaryOArchive.h"
#include "engine/core/boost_wrapper/Compression.h"
#include "engine/core/utils/PrivateFile.h"

namespace tolvek
{

namespace
{

const int COMPRESSION_LEVEL = 9;
// Two deflated texts of at most 1 KiB each and the archive around them.
const std::size_t MAX_FILE_BYTES = 16 * 1024;

std::string deflated(const std::string& text)
{
    std::string out;
    if (!boost_wrapper::compress(text, out, COMPRESSION_LEVEL))
        throw std::runtime_error("Couldn't compress the remembered login");
    return out;
}

std::string inflated(const std::string& stored)
{
    std::string out;
    if (!boost_wrapper::decompress(stored, out, LoginSaver::MAX_TEXT_BYTES))
        throw std::runtime_error("Unreadable remembered login");
    return out;
}

} // namespace

template <class Archive>
void LoginSaver::save(Archive& archive, const unsigned int /*version*/) const
{
    const std::string storedUserName = deflated(userName);
    const std::string storedPassword = deflated(password);
    archive << storedUserName << storedPassword;
}

template <class Archive>
void LoginSaver::load(Archive& archive, const unsigned int /*version*/)
{
    std::string storedUserName;
    std::string storedPassword;
    archive >> storedUserName >> storedPassword;
    // Both texts are inflated before either field is set, so an error in the second leaves both
    // fields untouched.
    const std::string readUserName = inflated(storedUserName);
    const std::string readPassword = inflated(storedPassword);
    userName = readUserName;
    password = readPassword;
}

// Explicit instantiations for the two archive types this file uses.
template void LoginSaver::save(boost_wrapper::BinaryOArchive&, const unsigned int) const;
template void LoginSaver::load(boost_wrapper::BinaryIArchive&, const unsigned int);

bool LoginSaver::load()
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    std::string bytes;
    // Reading one byte past the limit is what detects a too-long file. A 16385-byte file fills all
    // 16385 bytes and fails the size check below, while a 16384-byte file passes it.
    bytes.resize(MAX_FILE_BYTES + 1);
    file.read(&bytes[0], static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(file.gcount()));
    file.close();
    try
    {
        if (bytes.size() > MAX_FILE_BYTES)
            throw std::runtime_error("Remembered login file too long");
        LoginSaver read(path);
        boost_wrapper::BinaryIArchive archive(bytes);
        archive >> read;
        userName = read.userName;
        password = read.password;
    }
    catch (const std::exception&)
    {
        clear();
        return false;
    }
    return true;
}

bool LoginSaver::save()
{
    std::string bytes;
    try
    {
        boost_wrapper::BinaryOArchive archive(bytes);
        archive << *this;
    }
    catch (const std::exception& error)
    {
        std::cout << "\nCouldn't keep the login: " << error.what() << std::flush;
        return false;
    }
    const int error = utils::replacePrivateFile(path, bytes);
    if (error == 0)
        return true;
    std::cout << "\nCouldn't keep the login in " << path << ": " << std::strerror(error) << std::flush;
    return false;
}

void LoginSaver::clear()
{
    userName.clear();
    password.clear();
    ::unlink(path.c_str());
}

} // namespace tolvek
