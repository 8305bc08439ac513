#pragma once

#include <QHash>
#include <QHostAddress>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

// A small HTTP/1.0 server on the loopback interface for tests: answers GET
// requests from a table of paths, or never answers when told so.
class LoopbackHttpServer : public QObject {
public:
    struct Answer {
        int status = 200;
        QByteArray body;
    };

    LoopbackHttpServer()
    {
        if (!m_server.listen(QHostAddress::LocalHost))
            qFatal("the loopback server cannot listen");
        // One signal may announce several sockets, so the loop takes every pending one.
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onData(socket); });
        });
    }

    QUrl baseUrl() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort())); }
    void setAnswer(const QString& path, Answer answer) { m_answers.insert(path, std::move(answer)); }
    // Takes requests and says nothing.
    void setSilent(bool silent) { m_silent = silent; }
    // The paths requested, in order, and their user agents.
    const QStringList& requestedPaths() const { return m_paths; }
    const QStringList& userAgents() const { return m_agents; }

private:
    void onData(QTcpSocket* socket)
    {
        // A request split over several reads builds up here, per socket, until the blank line
        // ending its headers arrives.
        QByteArray& buffer = m_pending[socket];
        buffer += socket->readAll();
        if (!buffer.contains("\r\n\r\n"))
            return;
        const QList<QByteArray> lines = buffer.split('\n');
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        // The second word of the request line, decoded: "GET /a%20b HTTP/1.0" records "/a b".
        m_paths.append(QString::fromUtf8(QByteArray::fromPercentEncoding(requestLine.value(1))));
        for (const QByteArray& line : lines) {
            // Header names match in any case; 11 is the length of "user-agent:".
            if (line.toLower().startsWith("user-agent:"))
                m_agents.append(QString::fromUtf8(line.mid(11).trimmed()));
        }
        m_pending.remove(socket);
        if (m_silent)
            return;
        const Answer answer = m_answers.value(m_paths.last(), Answer{404, "not found"});
        // Content-Length counts the body's bytes: a body "ok" gives 2.
        QByteArray reply = "HTTP/1.0 " + QByteArray::number(answer.status) + " X\r\nContent-Length: "
                           + QByteArray::number(answer.body.size()) + "\r\nConnection: close\r\n\r\n" + answer.body;
        socket->write(reply);
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QString, Answer> m_answers;
    QHash<QTcpSocket*, QByteArray> m_pending;
    QStringList m_paths;
    QStringList m_agents;
    bool m_silent = false;
};
