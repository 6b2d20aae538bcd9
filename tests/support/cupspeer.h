#pragma once
// The private CUPS scheduler that scripts/test starts for the printing tests
// (scripts/peers/cups.sh): CUPS_SERVER names its socket and QORDA_TEST_CUPS_DIR its folder,
// where devices/QUEUE.out receives what each queue prints. Queues: "matricial" (raw),
// "escritorio" (PDF as it is), "padrao" (raw, the default), "parada" (disabled), "recusa"
// (rejecting jobs).
//
// A test that needs it calls QORDA_NEED_CUPS_PEER() first (in SetUp or the test body): without
// the scheduler the test is skipped, or fails when QORDA_REQUIRE_PEERS=1 (scripts/test sets it).
// Tests that print to these queues share their device files: their programs take the ctest
// resource lock "cups_peer".

#include "childprocess.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QThread>

#include <chrono>
#include <cstdlib>
#include <string>

namespace qordatest {

inline bool CupsPeerRunning() {
    return !qEnvironmentVariableIsEmpty("CUPS_SERVER") &&
           !qEnvironmentVariableIsEmpty("QORDA_TEST_CUPS_DIR");
}

inline bool PeersRequired() {
    return qEnvironmentVariable("QORDA_REQUIRE_PEERS") == QLatin1String("1");
}

// What the queue's device received so far.
inline QString CupsDevice(const QString& queue) {
    return qEnvironmentVariable("QORDA_TEST_CUPS_DIR") + QStringLiteral("/devices/") + queue +
           QStringLiteral(".out");
}

inline QByteArray CupsDeviceBytes(const QString& queue) {
    QFile file(CupsDevice(queue));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Forgets what the device received before, so a test reads only its own job.
inline void ClearCupsDevice(const QString& queue) {
    QFile::remove(CupsDevice(queue));
}

// The jobs the queue still holds (lpstat -o): empty once every job has been printed.
inline QString PendingCupsJobs(const QString& queue) {
    const testsupport::ChildResult lpstat = testsupport::RunProgram(
        "lpstat", {"-o", queue.toStdString()}, "", std::chrono::seconds(10));
    return QString::fromStdString(lpstat.out).trimmed();
}

// Waits until the queue has printed every job it took; false when one is still there after
// the time limit.
inline bool WaitForCupsQueue(const QString& queue,
                             std::chrono::milliseconds limit = std::chrono::seconds(30)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!PendingCupsJobs(queue).isEmpty()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        QThread::msleep(50);
    }
    return true;
}

} // namespace qordatest

#define QORDA_NEED_CUPS_PEER()                                                                     \
    do {                                                                                           \
        if (!qordatest::CupsPeerRunning()) {                                                       \
            if (qordatest::PeersRequired())                                                        \
                FAIL() << "QORDA_REQUIRE_PEERS=1 but no CUPS scheduler (CUPS_SERVER, "             \
                          "QORDA_TEST_CUPS_DIR)";                                                  \
            GTEST_SKIP() << "no CUPS scheduler; scripts/test starts one";                          \
        }                                                                                          \
    } while (false)
