/*
 * Runs a loopback HTTP server for tests. The constructor binds and listens, then starts a thread
 * running serve, which polls the listener and a wake pipe. serve handles accepted connections one
 * at a time in serve_connection. That reads the head and the Content-Length body and splits a
 * multipart form with parse_form. It records a Submission and sends the current DoubleAnswer. It
 * holds mutex_ while doing so, so the test thread can call answer_with and submissions meanwhile.
 * RefusingPort holds a bound port that never listens.
 */
#include "tests/support/result_browser_double.h"

#include <arpa/inet.h>
#include <errno.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {

// How long a silent client may keep a connection before the double gives up.
const int kReadTimeoutMs = 20000;

std::string lower(std::string text) {
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The value of header `name` (lower case) in `head`, or an empty text.
std::string header_value(const std::string& head, const std::string& name) {
    // Skips the request line, then scans one CRLF-ended line at a time. Names compare in lower
    // case, the first match wins and leading spaces of the value are dropped.
    size_t start = head.find("\r\n");
    while (start != std::string::npos && start + 2 < head.size()) {
        start += 2;
        size_t end = head.find("\r\n", start);
        if (end == std::string::npos) end = head.size();
        const std::string line = head.substr(start, end - start);
        const size_t colon = line.find(':');
        if (colon != std::string::npos && lower(line.substr(0, colon)) == name) {
            size_t value = colon + 1;
            while (value < line.size() && line[value] == ' ') ++value;
            return line.substr(value);
        }
        start = end;
    }
    return std::string();
}

// The value of `key`="..." (or key=...) in a header value.
std::string parameter(const std::string& value, const std::string& key) {
    const std::string lowered = lower(value);
    // A match counts only at the start or after a space or semicolon, so "name=" inside
    // "filename=" is passed over.
    size_t at = lowered.find(key + "=");
    while (at != std::string::npos && at > 0 && lowered[at - 1] != ' ' && lowered[at - 1] != ';')
        at = lowered.find(key + "=", at + 1);
    if (at == std::string::npos) return std::string();
    size_t start = at + key.size() + 1;
    // A quoted value runs to the next quote; an unquoted one runs to the next semicolon or the
    // end, keeping its original case.
    if (start < value.size() && value[start] == '"') {
        const size_t end = value.find('"', start + 1);
        return value.substr(start + 1, end == std::string::npos ? end : end - start - 1);
    }
    const size_t end = value.find(';', start);
    return value.substr(start, end == std::string::npos ? end : end - start);
}

bool send_all(int connection, const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error instead of a SIGPIPE that
        // would end the test process.
        const ssize_t n = send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += size_t(n);
    }
    return true;
}

// Appends what arrives to `data`; false at the end of the stream, on an
// error or when the client stays silent too long.
bool receive_more(int connection, std::string& data) {
    pollfd waiting = {connection, POLLIN, 0};
    // A result of 0 is the timeout, so a silent client loses its connection rather than blocking
    // the serving thread forever.
    if (poll(&waiting, 1, kReadTimeoutMs) <= 0) return false;
    char buffer[65536];
    ssize_t n;
    do {
        n = recv(connection, buffer, sizeof buffer, 0);
    } while (n < 0 && errno == EINTR);
    if (n <= 0) return false;
    data.append(buffer, size_t(n));
    return true;
}

std::string reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 400:
            return "Bad Request";
        default:
            return "Test Status";
    }
}

sockaddr_in loopback(int port) {
    sockaddr_in address;
    std::memset(&address, 0, sizeof address);
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(uint16_t(port));
    return address;
}

int bound_port(int socket) {
    sockaddr_in address;
    socklen_t length = sizeof address;
    if (getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) return -1;
    return ntohs(address.sin_port);
}

}  // namespace

std::vector<FormPart> parse_form(const std::string& contentType, const std::string& body) {
    std::vector<FormPart> parts;
    // Without a boundary parameter the body is not read as a form, and no parts come back.
    const std::string boundary = parameter(contentType, "boundary");
    if (boundary.empty()) return parts;
    const std::string delimiter = "--" + boundary;
    size_t at = body.find(delimiter);
    while (at != std::string::npos) {
        size_t start = at + delimiter.size();
        // Each delimiter is followed either by "--", which closes the form, or by CRLF and a part
        // that runs to the next CRLF and delimiter.
        if (body.compare(start, 2, "--") == 0) break;  // the closing delimiter
        if (body.compare(start, 2, "\r\n") != 0) break;
        start += 2;
        const size_t next = body.find("\r\n" + delimiter, start);
        if (next == std::string::npos) break;
        const std::string part = body.substr(start, next - start);
        const size_t split = part.find("\r\n\r\n");
        FormPart parsed;
        if (split == std::string::npos) {
            parsed.headers = part;
        } else {
            // The headers keep the CRLF that ends their last line; the contents start after the
            // blank line.
            parsed.headers = part.substr(0, split + 2);
            parsed.contents = part.substr(split + 4);
        }
        // header_value skips the first line of its input, so a CRLF is put in front to make the
        // part's first header searchable.
        parsed.name =
            parameter(header_value("\r\n" + parsed.headers, "content-disposition"), "name");
        parts.push_back(parsed);
        // Steps past the CRLF so that `at` sits on the next delimiter.
        at = next + 2;
    }
    return parts;
}

ResultBrowserDouble::ResultBrowserDouble(int port)
    : port_(port), listener_(-1), wake_{-1, -1}, answer_(DoubleAnswer::complete(200, "1 1")) {
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    if (listener < 0) {
        ADD_FAILURE() << "result-browser double: cannot make a socket: " << std::strerror(errno);
        return;
    }
    // Lets a port in TIME_WAIT from an earlier test be bound again; a port
    // that something listens on stays busy.
    const int on = 1;
    setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    const sockaddr_in address = loopback(port);
    if (bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener, 16) != 0) {
        ADD_FAILURE() << "result-browser double: cannot listen on 127.0.0.1:" << port << ": "
                      << std::strerror(errno)
                      << (errno == EADDRINUSE
                              ? " (the port is busy: another program or test holds it; "
                                "configure with another -DKORVEX_TEST_RESULT_PORT)"
                              : "");
        close(listener);
        return;
    }
    // The pipe lets the destructor wake the thread while it is blocked in poll.
    if (pipe(wake_) != 0) {
        ADD_FAILURE() << "result-browser double: cannot make a pipe: " << std::strerror(errno);
        close(listener);
        wake_[0] = wake_[1] = -1;
        return;
    }
    // listener_ is set only after every step has succeeded, so the destructor's check on it tells
    // whether a thread was started.
    port_ = bound_port(listener);
    listener_ = listener;
    thread_ = std::thread(&ResultBrowserDouble::serve, this);
}

ResultBrowserDouble::~ResultBrowserDouble() {
    if (listener_ < 0) return;
    const char stop = 's';
    // One byte on the pipe is enough to end serve. A connection being served finishes first, which
    // can take up to the read timeout.
    while (write(wake_[1], &stop, 1) < 0 && errno == EINTR) {
    }
    thread_.join();
    close(listener_);
    close(wake_[0]);
    close(wake_[1]);
}

std::string ResultBrowserDouble::host() const { return "127.0.0.1:" + std::to_string(port_); }

void ResultBrowserDouble::answer_with(const DoubleAnswer& answer) {
    std::lock_guard<std::mutex> lock(mutex_);
    answer_ = answer;
}

std::vector<Submission> ResultBrowserDouble::submissions() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return submissions_;
}

void ResultBrowserDouble::serve() {
    for (;;) {
        pollfd waiting[2] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (poll(waiting, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        // The pipe is checked before the listener, so a stop request wins over waiting
        // connections.
        if (waiting[1].revents != 0) return;
        if ((waiting[0].revents & POLLIN) == 0) continue;
        const int connection = accept(listener_, nullptr, nullptr);
        if (connection < 0) continue;
        serve_connection(connection);
        close(connection);
    }
}

void ResultBrowserDouble::serve_connection(int connection) {
    std::string data;
    size_t headEnd;
    // Reads until the blank line that ends the head; body bytes that arrived with the head are
    // kept.
    while ((headEnd = data.find("\r\n\r\n")) == std::string::npos) {
        if (!receive_more(connection, data)) return;
    }
    const std::string head = data.substr(0, headEnd + 2);
    std::string body = data.substr(headEnd + 4);

    Submission request;
    const size_t space = head.find(' ');
    const size_t space2 = head.find(' ', space + 1);
    request.method = head.substr(0, space);
    if (space != std::string::npos && space2 != std::string::npos)
        request.path = head.substr(space + 1, space2 - space - 1);
    request.contentType = header_value(head, "content-type");

    // A client that sends "Expect: 100-continue" waits for this interim answer before sending its
    // body.
    if (lower(header_value(head, "expect")) == "100-continue" &&
        !send_all(connection, "HTTP/1.1 100 Continue\r\n\r\n"))
        return;
    const std::string length = header_value(head, "content-length");
    // A missing or unreadable length reads as 0, which gives an empty body; bytes beyond the
    // length are cut off.
    const size_t expected = size_t(std::strtoull(length.c_str(), nullptr, 10));
    while (body.size() < expected) {
        if (!receive_more(connection, body)) return;
    }
    body.resize(expected);
    request.parts = parse_form(request.contentType, body);
    request.body = body;

    // The request is recorded before answering, so even a hang-up leaves a Submission for the
    // test.
    DoubleAnswer answer = DoubleAnswer::hang_up();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        submissions_.push_back(request);
        answer = answer_;
    }
    if (answer.kind == DoubleAnswer::Kind::HangUp) return;
    // A Partial answer announces 16 more bytes than it sends, so the client sees the body cut
    // short when the connection closes.
    const size_t announced =
        answer.body.size() + (answer.kind == DoubleAnswer::Kind::Partial ? 16 : 0);
    send_all(connection,
             "HTTP/1.1 " + std::to_string(answer.status) + " " + reason(answer.status) +
                 "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(announced) +
                 "\r\nConnection: close\r\n\r\n" + answer.body);
}

// The socket is bound to a free loopback port but never listens, so while it lives that port is
// taken and connecting to it is refused.
RefusingPort::RefusingPort() : socket_(socket(AF_INET, SOCK_STREAM, 0)), port_(-1) {
    const sockaddr_in address = loopback(0);
    if (socket_ < 0 ||
        bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ADD_FAILURE() << "cannot reserve a loopback port: " << std::strerror(errno);
        return;
    }
    port_ = bound_port(socket_);
}

RefusingPort::~RefusingPort() {
    if (socket_ >= 0) close(socket_);
}

std::string RefusingPort::host() const { return "127.0.0.1:" + std::to_string(port_); }
