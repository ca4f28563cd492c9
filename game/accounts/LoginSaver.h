#pragma once

#include <cstddef>
#include <string>

#include <boost/serialization/split_member.hpp>

namespace tolvek
{

// The remembered login and its file. The file holds the credentials as typed,
// each deflated (which hides nothing), so it is kept readable by its owner only.
struct LoginSaver
{
    // Longest remembered text once inflated; a longer one makes the file unreadable.
    static constexpr std::size_t MAX_TEXT_BYTES = 1024;

    explicit LoginSaver(const std::string& path) : path(path) {}

    // False when the file is missing or unreadable; an unreadable file is deleted.
    bool load();
    // Replaces the file whole; false (and a console line) when it could not be written.
    bool save();
    // Forgets the credentials and deletes the file.
    void clear();

    template <class Archive>
    void save(Archive& archive, const unsigned int version) const;
    template <class Archive>
    void load(Archive& archive, const unsigned int version);
    BOOST_SERIALIZATION_SPLIT_MEMBER()

    std::string path;
    std::string userName;
    std::string password;
};

} // namespace tolvek
