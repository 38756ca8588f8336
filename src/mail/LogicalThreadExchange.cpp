/*
 * Sends directly when the current logical thread is number 0, and otherwise through a worker with
 * the logical thread pump.
 */
#include "mail/LogicalThreadExchange.h"

#include "common/LogicalThreadCall.h"

namespace engine {

int SendMailOffThread(const MailParams& params) {
    if (ui::LogicalThreads::instance().current().number() == 0)
        return SendMail(params);
    return ExchangeOnWorker([](const MailParams& p) { return SendMail(p); }, LogicalThreadPump())(params);
}

} // namespace engine
