#pragma once

#include <cstddef>
#include <exception>
#include <string>
#include <utility>

#include <boost/shared_ptr.hpp>

#include "engine/core/boost_wrapper/Compression.h"
#include "engine/network/network/Sendable.h"
#include "engine/network/network/Serialization.h"

namespace network
{

// The transport unit: a label, a packet number (-1 when unreliable) and a
// payload holding the record deflated. Its text is "<label> <id> <payload>",
// framed by delimiters on the kinds that have them.
class Packet
{
public:
    static constexpr int UNRELIABLE_ID = -1;

    Packet() = default;
    virtual ~Packet() = default;

    // Whether this kind frames its text, and with what.
    virtual bool delimiters(std::pair<std::string, std::string>& out) const;
    // How far a payload of this kind may inflate.
    virtual std::size_t payloadLimit() const { return boost_wrapper::DATAGRAM_DECOMPRESS_LIMIT; }

    int label() const { return labelValue; }
    int id() const { return idValue; }
    const std::string& payload() const { return payloadBytes; }

    // What the resend loop counts for this packet.
    int sendCost() const { return static_cast<int>(4 * payloadBytes.size() + 32); }

    std::string toString() const;
    // False for a text that is not a packet of this kind; never throws for one.
    bool fromString(std::string text);
    // The bytes up to the first space, removed from text with that space.
    static std::string readToken(std::string& text);

    // Sets the label and the payload from a record; the id stays. Throws
    // std::runtime_error when the record cannot be written.
    template <class T>
    void build(boost::shared_ptr<T> object);
    // Fills a record from the payload. Throws for a null record or one of
    // another label (the caller's mistake); false for any payload that does not
    // yield the record, which may then be partly filled, so rebuild into a
    // fresh one. Inflating stops at payloadLimit().
    template <class T>
    bool buildInto(boost::shared_ptr<T> object) const;

protected:
    void setLabel(int label) { labelValue = label; }
    void setId(int id) { idValue = id; }

private:
    static constexpr int COMPRESSION_LEVEL = 9;
    static constexpr int ATTEMPTS = 5;

    // Throw std::runtime_error with their fixed texts.
    static void checkSource(const Sendable* object);
    [[noreturn]] static void failSerializing();
    void checkTarget(const Sendable* object) const;

    void compressPayload(const std::string& archive);
    bool inflatePayload(std::string& archive) const;

    std::string payloadBytes;
    int labelValue = 0;
    int idValue = UNRELIABLE_ID;
};

template <class T>
void Packet::build(boost::shared_ptr<T> object)
{
    checkSource(object.get());
    labelValue = object->label();
    std::string archive;
    try
    {
        serialize(*object, archive);
    }
    catch (const std::exception&)
    {
        failSerializing();
    }
    compressPayload(archive);
}

template <class T>
bool Packet::buildInto(boost::shared_ptr<T> object) const
{
    checkTarget(object.get());
    std::string archive;
    if (!inflatePayload(archive))
        return false;
    try
    {
        deserialize(archive, *object);
    }
    catch (const std::exception&)
    {
        return false;
    }
    return true;
}

} // namespace network
