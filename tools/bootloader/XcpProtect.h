#ifndef XCPPROTECT_H
#define XCPPROTECT_H

#include <QtGlobal>

// Seed and key of the bootloader's programming lock.

// The resources the host may unlock: always programming (0x10).
bool XCP_GetAvailablePrivileges(quint8 *privileges);

// Key for `seed`, as long as the seed; only for resource 0x10 and a non-empty seed.
bool XCPProtectComputeKeyFromSeed(quint8 resource, quint8 seedLength, const quint8 *seed,
                                  quint8 *keyLength, quint8 *key);

// The seed-to-key transform is the bootloader maker's and is not part of this
// program: it is installed at run time. Without one no key can be computed.
// The transform writes exactly `length` key bytes.
using XcpKeyTransform = bool (*)(quint8 length, const quint8 *seed, quint8 *key);
void XCPProtectSetKeyTransform(XcpKeyTransform transform);
bool XCPProtectHasKeyTransform();

#endif
