/*
 * Keeps the record of which request or question may still be answered; it sends and reads nothing,
 * so callers report each event and then ask what may go next. A lost answer puts the link out of
 * step, and backInStep, reached through questionAnswered and newConnection, clears that. The
 * stored identity frames outlast both, until replaced or forgotten.
 */
#include "link/LinkPairing.h"

void LinkPairing::requestSent(bool identity)
{
    m_answerOwed = true;
    m_owedIdentity = identity;
}

void LinkPairing::answerLost(quint32 waitMs, bool identityRead)
{
    answerOver();
    m_outOfStep = true;
    // Waits of 200, 500 and 300 ms lost in a row leave 500.
    m_lostWaitMs = qMax(m_lostWaitMs, waitMs);
    m_lostIdentityRead = m_lostIdentityRead || identityRead;
}

int LinkPairing::questionSizes(bool identityKnown) const
{
    // With the identity known and no identity read lost, the first question asks 0 sizes; one
    // askAgain later it asks 1.
    return (identityKnown ? (m_lostIdentityRead ? 1 : 0) : 1) + m_extraSizes;
}

void LinkPairing::questionSent()
{
    m_questionOut = true;
    m_questionInDoubt = false;
    heard();
}

void LinkPairing::questionWaitPassed(bool frameUnderWay, qint64 quietMs)
{
    m_questionInDoubt = !frameUnderWay && quietForMs() >= quietMs;
}

void LinkPairing::askAgain(int maxExtra, bool delimited)
{
    m_questionOut = false;
    m_questionInDoubt = false;
    m_askedAgain = true;
    // With maxExtra 2 the count goes 0, 1, 2, 0; when delimited, that last step gives 1, since
    // questionDelimited needs it above zero.
    m_extraSizes = m_extraSizes < maxExtra ? m_extraSizes + 1 : 0;
    if (delimited && m_extraSizes == 0)
        m_extraSizes = 1;
}

void LinkPairing::linkClosed()
{
    m_carried.clear();
}

QByteArray LinkPairing::takeCarried()
{
    QByteArray bytes;
    bytes.swap(m_carried);
    return bytes;
}

bool LinkPairing::dropsInputOnWrite()
{
    if (m_outOfStep)
        return false;
    m_framesUnknown = false;
    return true;
}

void LinkPairing::newConnection()
{
    backInStep();
    answerOver();
}

void LinkPairing::reopened()
{
    if (m_outOfStep || m_answerOwed)
        m_framesUnknown = true;
}

void LinkPairing::identified(const QByteArray &bufferSizeFrames, const QByteArray &identityFrames)
{
    // Empty frames keep the buffer size answer already known.
    if (!bufferSizeFrames.isEmpty())
        m_bufferSizeAnswer = bufferSizeFrames;
    m_identityAnswer = identityFrames;
}

void LinkPairing::forget()
{
    newConnection();
    m_identityAnswer.clear();
    m_bufferSizeAnswer.clear();
}

void LinkPairing::backInStep()
{
    m_outOfStep = false;
    m_lostWaitMs = 0;
    m_lostIdentityRead = false;
    m_questionOut = false;
    m_questionInDoubt = false;
    m_askedAgain = false;
    m_heard.invalidate();
    m_extraSizes = 0;
    m_carried.clear();
    m_framesUnknown = false;
}
