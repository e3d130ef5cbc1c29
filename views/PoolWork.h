#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QPromise>
#include <QThreadPool>

#include <functional>
#include <memory>

// Runs `work` on a thread of Qt's pool. When it is over, in the thread of
// `owner`: `ended`, then, unless it gave nothing, `done` with its result; what
// the work threw is thrown again there, as if the work had been done there.
// The work must hold all it reads. Gives the watcher, a child of `owner`:
// disconnected from `owner` and deleted, it reports nothing more, and the
// work still running finishes on its own and is thrown away.
template <class Result>
QObject *startInPool(QObject *owner, std::function<std::shared_ptr<Result>()> work, std::function<void()> ended,
                     std::function<void(const std::shared_ptr<Result> &)> done)
{
    using Outcome = std::shared_ptr<Result>;
    auto promise = std::make_shared<QPromise<Outcome>>();
    auto *watcher = new QFutureWatcher<Outcome>(owner);
    QObject::connect(watcher, &QFutureWatcherBase::finished, owner,
                     [watcher, ended = std::move(ended), done = std::move(done)] {
                         watcher->deleteLater();
                         ended();
                         const Outcome result = watcher->result(); // throws what the work threw
                         if (result)
                             done(result);
                     });
    watcher->setFuture(promise->future());
    promise->start();
    QThreadPool::globalInstance()->start([promise, work = std::move(work)]() mutable {
        try {
            promise->addResult(work());
        } catch (...) {
            promise->setException(std::current_exception());
        }
        promise->finish();
    });
    return watcher;
}
