#pragma once

#include <cstddef>
#include <string>

namespace network
{

// Cuts the master server's TCP stream into packet texts. A text is "<b>", a
// label, a space, an id, a space, one zlib stream and "<e>"; the payload may
// itself hold either delimiter, so its end is found by inflating it.
class TcpFrameReader
{
public:
    enum Result
    {
        NEED_MORE,   // no complete text yet
        PACKET,      // one text is ready in the argument
        BAD_FRAME    // the stream can never become a packet: close it
    };

    // The most bytes a sender may leave pending: one largest packet and change.
    static const std::size_t MAX_PENDING = 17 * 1024 * 1024;

    void append(const char* data, std::size_t size);
    // Takes the next complete packet text off the front of the stream.
    Result next(std::string& text);

    std::size_t pending() const { return buffer.size(); }

private:
    Result findPayloadEnd(std::size_t payloadStart, std::size_t& payloadEnd) const;

    std::string buffer;
};

} // namespace network
