#ifndef ORQNUDRA1_H
#define ORQNUDRA1_H

#include "pages/common/OrqPage.h"
#include "pages/counter/OrqNudra4.h"

#include <memory>

namespace Ui {
class OrqNudra1;
}

// Page of the equipment monitor with one input and one counter (model 31): the input
// counts or reports edges, the data logging follows it, and the live reading shows the
// counter or the input, which the user can preset.
class OrqNudra1 : public OrqPage
{
    Q_OBJECT
public:
    using OrqPage::OrqPage;

    // Firmware revisions that change the page.
    static bool hasLteGeneration(int orqRev) { return orqRev >= 0x110; }
    static bool hasCounterCommand(int orqRev) { return orqRev >= 0x120; }

public slots:
    void _inputEventModeChanged(const QString &text);
    void on_pushButton_resetCounter_clicked();

protected:
    Setup setupForm() override;
    void registerParams() override;
    void hideControls() override;
    void decodeValue(const OrqParam &param) override;
    void writeOwnParam(quint8 id) override;
    void readLiveValues() override;

    // Mode code at the last change: names the logged channel the next change removes.
    int previousMode = -1;

private:
    Ui::OrqNudra1 *ui = nullptr;
    std::unique_ptr<OrqNudra4::InputByte> m_input;
};

#endif
