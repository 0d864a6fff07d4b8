/*
 * Names the one resource the host may unlock and computes its key through a process-wide
 * transform, which must be installed before a key is asked for.
 */
#include "tools/bootloader/XcpProtect.h"

namespace {
constexpr quint8 ResourcePgm = 0x10;
XcpKeyTransform keyTransform = nullptr;
}

bool XCP_GetAvailablePrivileges(quint8 *privileges)
{
    if (!privileges)
        return false;
    *privileges = ResourcePgm;
    return true;
}

bool XCPProtectComputeKeyFromSeed(quint8 resource, quint8 seedLength, const quint8 *seed,
                                  quint8 *keyLength, quint8 *key)
{
    if (resource != ResourcePgm || seedLength == 0 || !seed || !keyLength || !key
        || !keyTransform)
        return false;
    // The key length is written only after the transform succeeds, so a refusal leaves it
    // unchanged.
    if (!keyTransform(seedLength, seed, key))
        return false;
    *keyLength = seedLength;
    return true;
}

void XCPProtectSetKeyTransform(XcpKeyTransform transform)
{
    keyTransform = transform;
}

bool XCPProtectHasKeyTransform()
{
    return keyTransform != nullptr;
}
