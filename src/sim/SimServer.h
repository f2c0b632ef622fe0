#pragma once
// Serves one simulated mouse to other processes through its sockets in the
// runtime folder (see SimSocket.h): the control socket for as long as the
// server runs, the device socket while the mouse is plugged in.
#include <QString>

#include <memory>
#include <vector>

class SimMouse;

class SimServer {
public:
    SimServer(std::shared_ptr<SimMouse> mouse, QString folder);
    ~SimServer();
    SimServer(const SimServer&) = delete;
    SimServer& operator=(const SimServer&) = delete;

    // Creates the sockets. False (and `error`) when the name is taken by a
    // running simulator or the folder cannot be used.
    bool Start(QString* error);
    // Serves until `stopFd` becomes readable.
    void Run(int stopFd);
    // The path of the mouse's command interface.
    QString devicePath() const;

private:
    struct Connection {
        int fd = -1;
        bool control = false;
    };

    bool openDevice(QString* error);
    // Removes the device socket (a mouse unplugged), or opens it again.
    void withdrawDevice();
    void syncDevice();
    // Withdraws it and closes its connections.
    void closeDevice();
    void accept(int listenFd, bool control);
    // What becomes of a connection after one of its packets.
    enum class Next { Keep, Close, HandedOver };
    Next serveDevice(int fd);
    Next serveControl(int fd);

    std::shared_ptr<SimMouse> mouse_;
    const QString folder_;
    int controlFd_ = -1;
    int deviceFd_ = -1;
    std::vector<Connection> connections_;
};
