// kelvane-linesim: a caller on the program's socket telephone line. It rings, waits for the
// answer, keys the digits given, holds the call, then hangs up.
//
//   kelvane-linesim [--answer-timeout SECONDS] [--gap MS] [--hold SECONDS] SOCKET [DIGITS]
//
// Exit status: 0 the call went through and the simulator hung up; 2 nobody answered (no line
// listening, or no answer in time); 3 the station hung up first; 1 bad arguments.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QRegularExpression>

#include <cstdio>

namespace {

void say(const char *text)
{
    std::fprintf(stderr, "kelvane-linesim: %s\n", text);
}

// Ends the message with the newline that closes each command and blocks up to two seconds to flush
// it. waitForBytesWritten also returns false when nothing is left to write, so an empty buffer
// counts as sent.
bool send(QLocalSocket &line, const QByteArray &message)
{
    line.write(message + '\n');
    return line.waitForBytesWritten(2000) || line.bytesToWrite() == 0;
}

// Waits ms, false when the station hangs up meanwhile.
bool stillUp(QLocalSocket &line, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        if (line.state() != QLocalSocket::ConnectedState)
            return false;
        // No event loop runs here, so this wait is also what lets the socket notice a disconnect.
        // It returns early on incoming data, hence the loop. The floor of 1 matters because the
        // clock may pass ms after the loop test, and a timeout of -1 would wait for ever.
        line.waitForReadyRead(int(std::max<qint64>(1, ms - timer.elapsed())));
        // Anything the station sends during the call is dropped.
        line.readAll();
    }
    return line.state() == QLocalSocket::ConnectedState;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Calls the program's socket telephone line."));
    parser.addHelpOption();
    const QCommandLineOption answerTimeout(QStringLiteral("answer-timeout"),
        QStringLiteral("Seconds to wait for the answer (10)."), QStringLiteral("seconds"),
        QStringLiteral("10"));
    const QCommandLineOption gap(QStringLiteral("gap"),
        QStringLiteral("Milliseconds between two keys (150)."), QStringLiteral("ms"),
        QStringLiteral("150"));
    const QCommandLineOption hold(QStringLiteral("hold"),
        QStringLiteral("Seconds to hold the call after the last key (1)."),
        QStringLiteral("seconds"), QStringLiteral("1"));
    parser.addOptions({ answerTimeout, gap, hold });
    parser.addPositionalArgument(QStringLiteral("socket"), QStringLiteral("The line's socket."));
    parser.addPositionalArgument(
        QStringLiteral("digits"), QStringLiteral("Keys to press: 0-9, * and #."));
    parser.process(app);

    const QStringList args = parser.positionalArguments();
    bool ok1 = false, ok2 = false, ok3 = false;
    const double answerSeconds = parser.value(answerTimeout).toDouble(&ok1);
    const int gapMs = parser.value(gap).toInt(&ok2);
    const double holdSeconds = parser.value(hold).toDouble(&ok3);
    // Empty when no digits were given, so the key loop below is skipped.
    const QString digits = args.value(1);
    // Gap and hold may be zero, but the answer timeout may not. The digit check also keeps each
    // key to one ASCII byte, which the narrowing to char below relies on.
    if (args.isEmpty() || args.size() > 2 || !ok1 || !ok2 || !ok3 || gapMs < 0
        || answerSeconds <= 0 || holdSeconds < 0
        || digits.contains(QRegularExpression(QStringLiteral("[^0-9*#]")))) {
        say("usage: kelvane-linesim [--answer-timeout S] [--gap MS] [--hold S] SOCKET [DIGITS]");
        return 1;
    }

    QLocalSocket line;
    line.connectToServer(args.at(0));
    if (!line.waitForConnected(int(answerSeconds * 1000))) {
        say("nobody answers: the line is not listening");
        return 2;
    }
    send(line, "offering");
    QByteArray heard;
    // Started after connecting, so ringing gets the full timeout again: with 10 seconds,
    // connecting and ringing may each take 10.
    QElapsedTimer waited;
    waited.start();
    // Replies are gathered because "answer" may arrive in pieces, such as "ans" then "wer\n".
    while (!heard.contains("answer\n")) {
        // Recomputed each round so other messages don't extend the deadline: 9200 ms into 10
        // seconds leaves 800.
        const qint64 left = qint64(answerSeconds * 1000) - waited.elapsed();
        if (left <= 0 || line.state() != QLocalSocket::ConnectedState) {
            say("nobody answered the call");
            return 2;
        }
        line.waitForReadyRead(int(left));
        heard += line.readAll();
    }
    say("answered");
    send(line, "connected");
    for (QChar key : digits) {
        // The gap precedes the first key too: at 150 ms, "12#" goes out at about 150, 300 and 450
        // ms.
        if (!stillUp(line, gapMs)) {
            say("the station hung up");
            return 3;
        }
        send(line, "digit " + QByteArray(1, char(key.unicode())));
    }
    if (!stillUp(line, int(holdSeconds * 1000))) {
        say("the station hung up");
        return 3;
    }
    send(line, "hangup");
    line.disconnectFromServer();
    say("hung up");
    return 0;
}
