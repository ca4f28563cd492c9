#pragma once

#include <cstddef>
#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

#include <boost/shared_ptr.hpp>

#include "engine/core/boost_wrapper/Compression.h"
#include "engine/network/network/Serialization.h"

namespace network
{

// The transport unit: a label, a packet number (-1 when unreliable) and a
// payload holding the record deflated. Its text is "<label> <id> <payload>",
// framed by delimiters on the kinds that have them.
class Packet
{
public:
    static const int UNRELIABLE_ID = -1;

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

    template <class T>
    void build(boost::shared_ptr<T> object);
    template <class T>
    bool buildInto(boost::shared_ptr<T> object) const;

protected:
    void setLabel(int label) { labelValue = label; }
    void setId(int id) { idValue = id; }

private:
    static const int COMPRESSION_LEVEL = 9;
    static const int ATTEMPTS = 5;

    void compressPayload(const std::string& archive);
    bool inflatePayload(std::string& archive) const;
    void checkTarget(bool empty, int objectLabel) const;

    std::string payloadBytes;
    int labelValue = 0;
    int idValue = UNRELIABLE_ID;
};

template <class T>
void Packet::build(boost::shared_ptr<T> object)
{
    if (!object)
        throw std::runtime_error("Tried to build packet from a null object!");
    labelValue = object->label();
    std::string archive;
    try
    {
        serialize(*object, archive);
    }
    catch (const std::exception&)
    {
        throw std::runtime_error("Failed serializing object for packet!");
    }
    compressPayload(archive);
}

template <class T>
bool Packet::buildInto(boost::shared_ptr<T> object) const
{
    checkTarget(!object, object ? object->label() : 0);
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
