/*
 * Builds one row per entry of the logic's list and keeps the marks in step with the selected
 * language. A tap goes to onLanguageChanged(), and the mark moves only when the state changes. The
 * entries must be filled before the page is created, as the rows are built once.
 */
#include "ui/pages/languages/languages_page.h"

#include "i18n/messages.h"
#include "ui/components/divided_column.h"
#include "ui/components/my_appbar.h"
#include "ui/components/my_scaffold.h"
#include "ui/components/texts.h"
#include "ui/pages/languages/language_row.h"
#include "ui/pages/languages/languages_logic.h"

#include <QVBoxLayout>

LanguagesPage::LanguagesPage(LanguagesLogic& logic, QWidget* parent)
    : QWidget(parent), logic_(logic) {
    auto* entries = new DividedColumn;
    for (const Language& language : logic_.languages()) {
        auto* row = new LanguageRow(language.name);
        // The entry is captured by value, so the handler does not depend on the loop's reference.
        connect(row, &QAbstractButton::clicked, this,
                [this, language] { logic_.onLanguageChanged(language); });
        entries->addRow(row);
        // Row i belongs to languages()[i]; the loops below rely on this shared order.
        rows_.append(row);
    }
    auto* list = new QWidget;
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(entries);
    // Takes up the spare height, so the rows stay together at the top.
    column->addStretch(1);

    appBar_ = MyScaffold::fill(this, list);

    bindTexts(this, [this] {
        appBar_->setTitle(translate("language"));
        // Every other entry is named in its own language; the system entry in the current one.
        for (int i = 0; i < rows_.size(); ++i) {
            if (!logic_.languages()[i].locale) {
                rows_[i]->setName(translate("systemLanguage"));
            }
        }
    });
    showSelection();
    logic_.state.selected.listen(this, [this](const auto&) { showSelection(); });
}

// Goes over every row, so the former choice loses its mark in the same pass that marks the new
// one.
void LanguagesPage::showSelection() {
    for (int i = 0; i < rows_.size(); ++i) {
        rows_[i]->setSelected(logic_.isSelected(logic_.languages()[i]));
    }
}
