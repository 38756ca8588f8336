#include "mail/LogicalThreadExchange.h"

#include "ui/LogicalThreads.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <atomic>
#include <memory>

namespace engine {

int SendMailOffThread(const MailParams& params) {
    ui::LogicalThreads& threads = ui::LogicalThreads::instance();
    const int thread = threads.current().number();
    if (thread == 0)
        return SendMail(params);
    auto ready = std::make_shared<std::atomic<bool>>(false);
    EventPump pump;
    pump.wake = [ready, thread] {
        ready->store(true);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [thread] {
                if (ui::LogicalThread* waiting = ui::LogicalThreads::instance().find(thread))
                    ui::LogicalThreads::instance().wake(*waiting);
            },
            Qt::QueuedConnection);
    };
    pump.handleEvents = [ready] { ui::LogicalThreads::instance().waitUntil([ready] { return ready->load(); }); };
    return ExchangeOnWorker([](const MailParams& p) { return SendMail(p); }, pump)(params);
}

} // namespace engine
