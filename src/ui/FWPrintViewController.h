#pragma once

#include <QWidget>

class QLabel;

namespace reelkeep::ui {

// The print dialog's accessory: what is about to be printed, kept up to date when the page is
// loaded or its body replaced.
class FWPrintViewController final : public QWidget {
    Q_OBJECT
public:
    explicit FWPrintViewController(QWidget* parent = nullptr);

    // Shows the summary of the page now loaded.
    void updatePreview(const QString& summary);
    QString summary() const;

private:
    QLabel* m_summary = nullptr;
};

} // namespace reelkeep::ui
