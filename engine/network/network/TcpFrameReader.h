#pragma once

#include <cstddef>
#include <memory>
#include <string>

struct z_stream_s;

namespace network
{

// Cuts the master server's TCP stream into packet texts. A text is "<b>", a
// label, a space, an id, a space, the payload and "<e>". The payload may hold
// either delimiter, so when it is a zlib stream its end is found by inflating
// it, and the text ends at the first "<e>" after that (bytes between are the
// receiver's to ignore). A payload that is no zlib stream, the empty one
// included, ends at its first "<e>".
//
// The inflate state lives from one read to the next, so every byte is inflated
// once however finely the stream arrives.
class TcpFrameReader
{
public:
    enum Result
    {
        NEED_MORE,   // no complete text yet
        PACKET,      // one text is ready in the argument
        BAD_FRAME    // the stream can never become a packet: close it
    };

    // The longest packet text the master server may send, and so the most
    // bytes it may leave pending: one largest packet and change.
    static const std::size_t MAX_PENDING = 17 * 1024 * 1024;

    // The owner names the longest text its peer may send: a frame that grows
    // past it is bad, and no sender can make the reader hold more.
    explicit TcpFrameReader(std::size_t maxPending = MAX_PENDING);
    ~TcpFrameReader();
    TcpFrameReader(const TcpFrameReader&) = delete;
    TcpFrameReader& operator=(const TcpFrameReader&) = delete;

    void append(const char* data, std::size_t size);
    // Takes the next complete packet text off the front of the stream. Once
    // it has said BAD_FRAME it says so for good, and holds no bytes any more.
    Result next(std::string& text);

    std::size_t pending() const { return buffer.size() - frameStart; }

private:
    enum Stage
    {
        HEADER,      // reading "<b>", the label and the id
        INFLATING,   // feeding the payload to zlib
        SEEKING_END  // looking for "<e>"
    };

    struct InflateEnd
    {
        void operator()(z_stream_s* stream) const;
    };

    Result advance(std::string& text);
    Result readHeader();
    Result inflatePayload();
    Result seekEnd(std::string& text);

    const std::size_t maxPending;
    std::string buffer;
    // Where the frame being read starts in buffer; the bytes before it are delivered.
    std::size_t frameStart = 0;
    // The following are counted from frameStart.
    std::size_t payloadStart = 0;
    std::size_t scanned = 0; // bytes inflated, or searched for "<e>"

    Stage stage = HEADER;
    bool bad = false;
    std::size_t inflated = 0;
    std::unique_ptr<z_stream_s, InflateEnd> inflater;
};

} // namespace network
