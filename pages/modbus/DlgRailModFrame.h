#ifndef DLGRAILMODFRAME_H
#define DLGRAILMODFRAME_H

#include <QDialog>
#include <QString>

namespace Ui {
class DlgRailModFrame;
}

// Edits one Modbus read of the first-generation gateway and, for the first read of a
// radio frame, the radio frame's header. The quantity is kept within the bytes left in
// the radio frame; OK is enabled only when at least one register or bit fits, as a read
// of quantity 0 would be an empty record on the device and end its radio frame there.
class DlgRailModFrame : public QDialog
{
    Q_OBJECT
public:
    static constexpr const char *Context = "DlgRailModFrame";

    explicit DlgRailModFrame(QWidget *parent = nullptr);
    ~DlgRailModFrame() override;

    void setMaxBytes(unsigned bytes);
    void setFrame(int header, int functionIndex, int device, int registerAddress, int quantity,
                  bool headerEditable);
    // The bytes the current read adds to its radio frame.
    int payloadBytes() const;
    int maxQuantity() const;

    int header() const;
    int functionIndex() const;
    // The text of that function in the catalogue installed now.
    QString functionText() const;
    int deviceAddress() const;
    int registerAddress() const;
    int quantity() const;

    // Function items in this dialog's context; a text naming no function reads as
    // Read Holding Registers, an index without item gives an empty text.
    static int functionCodeIndex(const QString &text);
    static QString functionCodeText(int index);

private slots:
    void on_checkBox_hexDevice_stateChanged(int arg1);
    void on_checkBox_HexRegister_stateChanged(int arg1);
    void on_checkBox_HexHeader_stateChanged(int arg1);
    void on_comboBox_CodeFunction_currentTextChanged(const QString &arg1);

private:
    void updateQuantityLimit();

    Ui::DlgRailModFrame *ui;
    quint32 m_maxBytes = 0;
};

#endif
