#include "ui/ComparisonPage.h"

#include "ui/PictureView.h"
#include "ui/ReelkeepImages.h"
#include "ui/VersionPictureRow.h"

#include <QBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>

namespace reelkeep::ui {

ComparisonPage::ComparisonPage(QTreeWidget& list) : QWidget(list.parentWidget()), m_list(list)
{
    setObjectName(QStringLiteral("comparisonPage"));
    m_title = new QLabel(this);
    m_title->setWordWrap(true);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    auto* back = new QPushButton(QStringLiteral("Back to All Versions"), this);
    connect(back, &QPushButton::clicked, this, &ComparisonPage::goBack);
    m_lines = new QListWidget(this);
    m_lines->setAccessibleName(QStringLiteral("Comparison"));
    m_lines->setWordWrap(true);
    // A clicked clip selects all its lines.
    m_lines->setSelectionMode(QAbstractItemView::ExtendedSelection);
    connect(m_lines, &QListWidget::itemSelectionChanged, this, &ComparisonPage::markSelectedLine);
    auto* header = new QHBoxLayout;
    header->addWidget(m_title, 1);
    header->addWidget(back);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->addLayout(header);
    m_layout->addWidget(m_lines, 1);
    if (auto* parentLayout = qobject_cast<QBoxLayout*>(list.parentWidget()->layout()))
        parentLayout->insertWidget(parentLayout->indexOf(&list) + 1, this, 1);
    hide();
}

void ComparisonPage::showLines(const std::string& title, const std::vector<std::string>& lines,
                               const std::string& newerXml, const std::string& olderXml)
{
    m_title->setText(QString::fromStdString(title));
    delete m_picture;
    m_picture = new VersionPictureRow(newerXml, olderXml, false, this);
    m_layout->insertWidget(m_layout->indexOf(m_lines), m_picture);
    connect(m_picture, &VersionPictureRow::clipClicked, this, &ComparisonPage::selectLines);
    m_lines->clear();
    for (const std::string& line : lines)
        m_lines->addItem(new QListWidgetItem(ReelkeepImages::changeLineIcon(line), QString::fromStdString(line)));
    m_list.hide();
    show();
}

void ComparisonPage::goBack()
{
    hide();
    m_list.show();
}

void ComparisonPage::selectLines(const std::vector<std::string>& lines)
{
    bool first = true;
    for (int row = 0; row < m_lines->count(); ++row) {
        QListWidgetItem* line = m_lines->item(row);
        if (std::find(lines.begin(), lines.end(), line->text().toStdString()) == lines.end())
            continue;
        if (first)
            m_lines->setCurrentItem(line, QItemSelectionModel::ClearAndSelect);
        else
            line->setSelected(true);
        first = false;
    }
}

void ComparisonPage::markSelectedLine()
{
    if (!m_picture || !m_picture->pictureView())
        return;
    const QList<QListWidgetItem*> selected = m_lines->selectedItems();
    m_picture->pictureView()->markClipOfLine(selected.isEmpty() ? std::string()
                                                                : selected.first()->text().toStdString());
}

} // namespace reelkeep::ui
