#ifndef IDENTITYRECORD_H
#define IDENTITYRECORD_H

#include <QByteArray>

// The identity record a device gives (system sub-command 2): its model, the revisions of
// its firmware and radio modules, and its radio identifier. The identifier, the radio
// technology and the revisions may change while the device stays on its link (a restart
// after a change of technology, the factory values, an update); its model cannot.
class IdentityRecord
{
public:
    int orqType = 0;
    int orqSubType = 0;
    int orqRev = -1;
    int nebType = 0;
    int nebRev = -1;
    int nebBleType = 0;
    int nebBleRev = -1;
    QByteArray identifier;

    // False when the record is too short for what its flags announce.
    static bool parse(const QByteArray &record, IdentityRecord *identity);
    // Whether answer data (the acceptance prefix included) holds an identity record.
    static bool parseAnswer(const QByteArray &answer, IdentityRecord *identity);
    // The same kind of device: type and sub-type.
    bool sameModel(const IdentityRecord &other) const
    {
        return orqType == other.orqType && orqSubType == other.orqSubType;
    }
};

#endif
