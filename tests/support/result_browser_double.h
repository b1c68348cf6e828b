// A stand-in for the result-browser service: an HTTP server on a loopback
// port, run by a thread of the test process while the object lives. It
// takes one request per connection, records it (the multipart form's parts
// in order) and answers as the test has told it.
#pragma once

#include <mutex>
#include <string>
#include <thread>
#include <vector>

// One part of a multipart form.
struct FormPart {
    std::string headers;   // the part's header lines, each ending in CR LF
    std::string name;      // the name of its Content-Disposition
    std::string contents;  // its bytes
};

// One request as the double received it.
struct Submission {
    std::string method;
    std::string path;
    std::string contentType;
    std::string body;
    std::vector<FormPart> parts;  // in the order of the form
};

// How the double answers.
struct DoubleAnswer {
    enum class Kind {
        Complete,  // the status and the whole body
        Partial,   // the status and the body, announcing 16 bytes more than it sends
        HangUp,    // reads the request and closes the connection without an answer
    };
    Kind kind;
    int status;
    std::string body;

    static DoubleAnswer complete(int status, const std::string& body) {
        return {Kind::Complete, status, body};
    }
    static DoubleAnswer partial(int status, const std::string& body) {
        return {Kind::Partial, status, body};
    }
    static DoubleAnswer hang_up() { return {Kind::HangUp, 0, std::string()}; }
};

class ResultBrowserDouble {
  public:
    // Listens on 127.0.0.1:port; port 0 takes a free port the system picks.
    // A port that cannot be had (busy, say) fails the running test with a
    // message naming it, and listening() is false.
    explicit ResultBrowserDouble(int port = 0);
    ~ResultBrowserDouble();

    ResultBrowserDouble(const ResultBrowserDouble&) = delete;
    ResultBrowserDouble& operator=(const ResultBrowserDouble&) = delete;

    bool listening() const { return listener_ >= 0; }
    int port() const { return port_; }
    // "127.0.0.1:" and the port, the form of a result-browser host.
    std::string host() const;

    // The answer to every request from now on; until then: status 200 and
    // the body "1 1".
    void answer_with(const DoubleAnswer& answer);

    // The requests so far, oldest first. A request is recorded before it is
    // answered, so it is here once the client has its answer.
    std::vector<Submission> submissions() const;

  private:
    void serve();
    void serve_connection(int connection);

    int port_;
    int listener_;
    int wake_[2];
    mutable std::mutex mutex_;
    DoubleAnswer answer_;
    std::vector<Submission> submissions_;
    std::thread thread_;
};

// A loopback port that nothing listens on while the object lives: it is
// bound but never listening, so a connection to it is refused.
class RefusingPort {
  public:
    RefusingPort();
    ~RefusingPort();

    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;

    int port() const { return port_; }
    std::string host() const;

  private:
    int socket_;
    int port_;
};

// Splits a multipart/form-data body by the boundary of its Content-Type.
std::vector<FormPart> parse_form(const std::string& contentType, const std::string& body);
