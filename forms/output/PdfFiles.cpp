#include "forms/output/PdfFiles.h"

#include "documents/AppError.h"
#include "forms/output/PageLayers.h"
#include "forms/output/PdfBook.h"
#include "forms/output/PdfSplit.h"

#include <QThread>
#include <QThreadPool>
#include <atomic>
#include <deque>
#include <future>
#include <utility>

namespace FormOutput {

namespace {

// Paints the batch's pages into one PDF, splits it into the forms' files and saves each to its
// target.
void writeBatch(const QList<FormTemplate>& forms, const QList<SafeWrite::Target>& targets,
                const PdfOptions& options, std::atomic<qsizetype>& written) {
    const BatchPlan plan = planBatch(forms);
    PdfBook book(targets.first(), options);
    for (const FormTemplate& page : plan.pages)
        book.addPage(page);
    const QList<QByteArray> pages = PdfSplit::stackPages(book.finish(), plan.stacks);
    if (pages.size() != targets.size())
        throw AppError(QStringLiteral("No se pudo crear el PDF «%1».").arg(targets.first().path()));
    for (qsizetype i = 0; i < pages.size(); ++i) {
        SafeWrite::writeFile(targets.at(i), pages.at(i));
        ++written;
    }
}

} // namespace

// Worker threads stay for the whole run: each keeps its own cache of loaded fonts.
struct PdfFiles::Workers {
    Workers() {
        pool.setMaxThreadCount(qMax(1, QThread::idealThreadCount()));
        pool.setExpiryTimeout(-1);
    }
    ~Workers() { pool.waitForDone(); }

    // Waits for the oldest batch; rethrows what stopped it.
    void finishOldest() {
        std::future<void> oldest = std::move(running.front());
        running.pop_front();
        oldest.get();
    }

    QThreadPool pool;
    std::deque<std::future<void>> running; // in the order the batches were started
    std::atomic<qsizetype> written{0};     // files complete
};

PdfFiles::PdfFiles(const PdfOptions& options, int pagesPerBatch)
    : m_options(options), m_largestBatch(qMax(1, pagesPerBatch)), m_pagesPerBatch(m_largestBatch),
      m_workers(std::make_unique<Workers>()) {}

PdfFiles::~PdfFiles() = default;

void PdfFiles::planFor(qsizetype forms) {
    const qsizetype workers = m_workers->pool.maxThreadCount();
    const qsizetype rounds =
        qMax<qsizetype>(1, (forms + workers * m_largestBatch - 1) / (workers * m_largestBatch));
    const qsizetype batches = workers * rounds;
    m_pagesPerBatch = int(qMax<qsizetype>(1, (forms + batches - 1) / batches));
}

void PdfFiles::add(const FormTemplate& form, const SafeWrite::Target& target) {
    m_forms.append(form);
    m_targets.append(target);
    if (m_targets.size() >= m_pagesPerBatch)
        startBatch();
}

qsizetype PdfFiles::filesWritten() const {
    return m_workers->written;
}

void PdfFiles::finishQuietly() {
    m_forms.clear();
    m_targets.clear();
    while (!m_workers->running.empty()) {
        try {
            m_workers->finishOldest();
        } catch (...) {
            // Already reported by the failure that stopped the files.
        }
    }
}

void PdfFiles::commit() {
    if (!m_targets.isEmpty())
        startBatch();
    while (!m_workers->running.empty())
        m_workers->finishOldest();
}

void PdfFiles::startBatch() {
    // Two batches a processor at most, one painted and one waiting, so that no processor waits
    // for the next forms: the next batch waits for the oldest, whose error surfaces here.
    while (qsizetype(m_workers->running.size()) >= 2 * m_workers->pool.maxThreadCount())
        m_workers->finishOldest();
    auto task = std::make_shared<std::packaged_task<void()>>(
        [forms = std::exchange(m_forms, {}), targets = std::exchange(m_targets, {}),
         options = m_options,
         &written = m_workers->written] { writeBatch(forms, targets, options, written); });
    m_workers->running.push_back(task->get_future());
    m_workers->pool.start([task] { (*task)(); });
}

} // namespace FormOutput
