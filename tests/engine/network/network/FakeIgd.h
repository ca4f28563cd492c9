/*
 * A small HTTP server on a loopback port it picks itself, run on its own thread, that stands in
 * for a UPnP gateway. A GET of any path returns a fixed root description with one WANIPConnection
 * service. Every other request is taken as a SOAP call: the action name after '#' in the header
 * and the body are recorded under a mutex. The reply is an empty response for that action, or,
 * when refusing, error 718 for AddPortMapping. Connections are served one at a time, each with a
 * single request and reply. The destructor sets stopping and then makes one connection of its own
 * so that the blocking accept returns.
 */
#pragma once

// A UPnP Internet gateway on 127.0.0.1 that serves its root description and
// answers port-mapping requests, recording each one. Nothing leaves this machine.

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <boost/asio.hpp>

namespace fakes
{

class FakeIgd
{
public:
    struct Request
    {
        std::string action; // "AddPortMapping", "DeletePortMapping", ...
        std::string body;
    };

    // refuseMappings: every AddPortMapping gets UPnP error 718.
    explicit FakeIgd(bool refuseMappings)
        : refuseMappings(refuseMappings),
          acceptor(io, boost::asio::ip::tcp::endpoint(boost::asio::ip::address_v4::loopback(), 0))
    {
        // The thread starts in the body, after the initializer list has already bound the
        // acceptor, so serve() always finds it listening.
        thread = std::thread([this] { serve(); });
    }

    ~FakeIgd()
    {
        // Set before the waking connection, so serve() sees it as soon as accept returns.
        stopping = true;
        boost::system::error_code ignored;
        // Wake the blocking accept with one last connection.
        boost::asio::ip::tcp::socket waker(io);
        waker.connect(acceptor.local_endpoint(), ignored);
        // serve() skips the waker's connection because stopping is set, then leaves its loop; join
        // waits for that.
        thread.join();
    }

    std::string rootUrl() const
    {
        return "http://127.0.0.1:" + std::to_string(acceptor.local_endpoint().port()) + "/rootDesc.xml";
    }

    std::vector<Request> requests()
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Returns a copy taken under the lock, so the caller can read it while the server thread
        // keeps appending.
        return recorded;
    }

    // The value of an argument in a recorded SOAP body, e.g. "NewExternalPort".
    static std::string argument(const Request& request, const std::string& name)
    {
        // For name "NewExternalPort" and a body holding <NewExternalPort>5000</NewExternalPort>,
        // the text between the tags, "5000", is returned.
        const std::string open = "<" + name + ">", close = "</" + name + ">";
        const std::size_t start = request.body.find(open);
        // An absent argument gives the marker "<missing>" instead of an empty string, so an empty
        // value can still be told apart.
        if (start == std::string::npos)
            return "<missing>";
        const std::size_t end = request.body.find(close, start);
        return request.body.substr(start + open.size(), end - start - open.size());
    }

private:
    void serve()
    {
        // Loops until stopping is set; connections are handled one after another on this thread.
        while (!stopping)
        {
            boost::asio::ip::tcp::socket socket(io);
            boost::system::error_code error;
            acceptor.accept(socket, error);
            // The loop condition tests stopping again, so a waker connection or a failed accept
            // ends the loop without a reply.
            if (error || stopping)
                continue;
            handle(socket);
        }
    }

    void handle(boost::asio::ip::tcp::socket& socket)
    {
        boost::asio::streambuf buffer;
        boost::system::error_code error;
        // read_until can read past the blank line, so the buffer may already hold the start of the
        // body.
        boost::asio::read_until(socket, buffer, "\r\n\r\n", error);
        if (error)
            return;
        std::string head(boost::asio::buffers_begin(buffer.data()), boost::asio::buffers_end(buffer.data()));
        // Everything after the blank line is body already received; head is cut back to the header
        // and its blank line.
        const std::size_t headEnd = head.find("\r\n\r\n") + 4;
        std::string body = head.substr(headEnd);
        head.resize(headEnd);
        const std::size_t length = contentLength(head);
        // Reads only the missing part of the body, as given by Content-Length. A request without
        // that header has length 0, so nothing more is read.
        if (body.size() < length)
        {
            std::string rest(length - body.size(), '\0');
            boost::asio::read(socket, boost::asio::buffer(&rest[0], rest.size()), error);
            body += rest;
        }
        reply(socket, head, body);
    }

    static std::size_t contentLength(const std::string& head)
    {
        // The header name is searched in lower case so any capitalization matches; the number
        // itself is taken from the original text.
        std::string lower = head;
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const std::size_t at = lower.find("content-length:");
        // 15 is the length of "content-length:". std::stoul skips the spaces after the colon and
        // stops at the line end.
        return at == std::string::npos ? 0 : std::stoul(head.substr(at + 15));
    }

    void reply(boost::asio::ip::tcp::socket& socket, const std::string& head, const std::string& body)
    {
        // Any GET, whatever the path, gets the root description and is not recorded.
        if (head.compare(0, 4, "GET ") == 0)
            return send(socket, "200 OK", "text/xml", rootDescription());
        const std::size_t hash = head.find('#');
        // The action is taken from the SOAPAction header, between '#' and the next double quote:
        // "...WANIPConnection:1#AddPortMapping" gives "AddPortMapping".
        const std::string action = head.substr(hash + 1, head.find('"', hash) - hash - 1);
        {
            std::lock_guard<std::mutex> lock(mutex);
            // Recorded before the reply is written, so a client that has its answer already finds
            // the request in requests().
            recorded.push_back(Request{action, body});
        }
        if (action == "AddPortMapping" && refuseMappings)
            return send(socket, "500 Internal Server Error", "text/xml", fault(718));
        send(socket, "200 OK", "text/xml", response(action));
    }

    static void send(boost::asio::ip::tcp::socket& socket, const std::string& status,
                     const std::string& type, const std::string& content)
    {
        // Content-Length is the reply's exact size, and Connection: close tells the client that
        // this connection carries one request only.
        const std::string text = "HTTP/1.1 " + status + "\r\nContent-Type: " + type +
                                 "\r\nContent-Length: " + std::to_string(content.size()) +
                                 "\r\nConnection: close\r\n\r\n" + content;
        boost::system::error_code ignored;
        boost::asio::write(socket, boost::asio::buffer(text), ignored);
        // Shutting down both directions ends the reply, so a client reading until end of stream
        // stops here.
        socket.shutdown(boost::asio::ip::tcp::socket::shutdown_both, ignored);
    }

    static std::string rootDescription()
    {
        return "<?xml version=\"1.0\"?><root xmlns=\"urn:schemas-upnp-org:device-1-0\">"
               "<specVersion><major>1</major><minor>0</minor></specVersion><device>"
               "<deviceType>urn:schemas-upnp-org:device:InternetGatewayDevice:1</deviceType>"
               "<friendlyName>Test gateway</friendlyName><deviceList><device>"
               "<deviceType>urn:schemas-upnp-org:device:WANDevice:1</deviceType><deviceList><device>"
               "<deviceType>urn:schemas-upnp-org:device:WANConnectionDevice:1</deviceType>"
               "<serviceList><service>"
               "<serviceType>urn:schemas-upnp-org:service:WANIPConnection:1</serviceType>"
               "<serviceId>urn:upnp-org:serviceId:WANIPConn1</serviceId>"
               "<controlURL>/ctl/IPConn</controlURL><eventSubURL>/evt/IPConn</eventSubURL>"
               "<SCPDURL>/WANIPCn.xml</SCPDURL>"
               "</service></serviceList></device></deviceList></device></deviceList>"
               "</device></root>";
    }

    static std::string envelope(const std::string& inner)
    {
        return "<?xml version=\"1.0\"?><s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\" "
               "s:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\"><s:Body>" +
               inner + "</s:Body></s:Envelope>";
    }

    static std::string response(const std::string& action)
    {
        // The response element is named after the action plus "Response" and has no arguments.
        return envelope("<u:" + action + "Response xmlns:u=\"urn:schemas-upnp-org:service:WANIPConnection:1\">" +
                        "</u:" + action + "Response>");
    }

    static std::string fault(int code)
    {
        // Only the error code varies; the description text is the same for every code.
        return envelope("<s:Fault><faultcode>s:Client</faultcode><faultstring>UPnPError</faultstring>"
                        "<detail><UPnPError xmlns=\"urn:schemas-upnp-org:control-1-0\"><errorCode>" +
                        std::to_string(code) +
                        "</errorCode><errorDescription>ConflictInMappingEntry</errorDescription>"
                        "</UPnPError></detail></s:Fault>");
    }

    // Fixed at construction and read only by the server thread.
    const bool refuseMappings;
    boost::asio::io_context io;
    boost::asio::ip::tcp::acceptor acceptor;
    std::thread thread;
    // Written by the destructor and read by the server thread, so it is atomic.
    std::atomic<bool> stopping{false};
    // Guards recorded, which the server thread appends to while the test thread copies it.
    std::mutex mutex;
    std::vector<Request> recorded;
};

} // namespace fakes
