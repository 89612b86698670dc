#include "ui/ComparisonPage.h"

#include "ui/ReelkeepImages.h"

#include <QBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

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
    auto* header = new QHBoxLayout;
    header->addWidget(m_title, 1);
    header->addWidget(back);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(header);
    layout->addWidget(m_lines, 1);
    if (auto* parentLayout = qobject_cast<QBoxLayout*>(list.parentWidget()->layout()))
        parentLayout->insertWidget(parentLayout->indexOf(&list) + 1, this, 1);
    hide();
}

void ComparisonPage::showLines(const std::string& title, const std::vector<std::string>& lines)
{
    m_title->setText(QString::fromStdString(title));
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

} // namespace reelkeep::ui
