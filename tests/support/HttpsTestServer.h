/*
 * Runs a local https server for a test and stops it when the object goes away. The constructor
 * uses openssl in a temporary folder to make a throwaway certificate authority and a server
 * certificate for 127.0.0.1. It then spawns python3 on the server script with the served folder,
 * certificate and key, and reads the port from the first line the child writes. If any step fails,
 * port_ stays 0, so Running() is false.
 */
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "support/TempDir.h"

extern char** environ;

namespace vantrel::test {

// A local https server (tests/support/https_test_server.py) with a certificate authority of its own,
// made for the test with openssl: the client trusts it through caFile() only.
class HttpsTestServer {
public:
    // Serves the files of `folder`.
    explicit HttpsTestServer(const std::string& folder) {
        const std::string dir = temp_.path();
        // The certificate names the IP address the client connects to, so that name check passes.
        std::ofstream(dir + "/ext.cnf") << "subjectAltName=IP:127.0.0.1\n";
        const std::string quiet = " >/dev/null 2>&1";
        const std::string ec = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
        // If an openssl step fails, the constructor returns with pid_ still -1, so the destructor
        // has no child to kill.
        if (std::system(("cd '" + dir + "' && openssl req -x509" + ec +
                         " -keyout ca.key -out ca.pem -days 2 -subj '/CN=Vantrel Test CA'" + quiet +
                         " && openssl req" + ec +
                         " -keyout server.key -out server.csr -subj '/CN=127.0.0.1'" + quiet +
                         " && openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial"
                         " -out server.pem -days 2 -extfile ext.cnf" +
                         quiet)
                            .c_str()) != 0)
            return;
        int out[2];
        if (pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child's stdout becomes the pipe's write end, and the child's copy of the read end is
        // closed.
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        const char* source = std::getenv("VANTREL_TEST_SOURCE_DIR");
        std::string script = std::string(source ? source : ".") + "/tests/support/https_test_server.py";
        std::string python = "python3", cert = dir + "/server.pem", key = dir + "/server.key",
                    served = folder;
        // posix_spawnp wants non-const char* arguments, hence the copies in writable strings.
        char* argv[] = {python.data(), script.data(), served.data(), cert.data(), key.data(), nullptr};
        const int spawned = posix_spawnp(&pid_, "python3", &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        // Closing the parent's write end lets read() see end of file if the child exits silently,
        // instead of blocking forever.
        close(out[1]);
        if (spawned != 0) {
            pid_ = -1;
            close(out[0]);
            return;
        }
        // The server prints its port once it listens.
        std::string line;
        char c = 0;
        while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
        close(out[0]);
        // A non-numeric line, or end of file before any output, gives port 0: Running() is then
        // false, though a spawned child is still killed by the destructor.
        port_ = std::atoi(line.c_str());
    }
    ~HttpsTestServer() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            // Waiting reaps the child, so the server has ended before the temporary certificates
            // are removed.
            waitpid(pid_, &status, 0);
        }
    }
    HttpsTestServer(const HttpsTestServer&) = delete;
    HttpsTestServer& operator=(const HttpsTestServer&) = delete;

    bool Running() const { return port_ > 0; }
    int Port() const { return port_; }
    std::string Url(const std::string& path) const {
        return "https://127.0.0.1:" + std::to_string(port_) + path;
    }
    std::string caFile() const { return temp_.path() + "/ca.pem"; }

private:
    TempDir temp_;
    pid_t pid_ = -1;
    int port_ = 0;
};

}  // namespace vantrel::test
