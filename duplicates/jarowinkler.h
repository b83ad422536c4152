#pragma once

#include <QChar>
#include <QString>

#include <vector>

namespace vexalo::dupdetect {

// Jaro-Winkler similarity of two strings of UTF-16 units (compared exactly) in 0..1: 1 only for
// equal strings, 0 when one is empty. The shorter string S is walked against the longer L (a is S
// when the lengths are equal), each unit of S matched to the first free equal unit of L within
// max(|a|, |b|) / 2 - 1 positions; t is half the mismatched matched positions in integer division.
// The prefix bonus min(0.1, 1 / |L|) * p * (1 - jaro), p the common prefix up to |S| with no
// cap, is added only when jaro is above threshold.
double jaroWinkler(double threshold, const QString& a, const QString& b);

// The computation behind jaroWinkler with buffers kept between calls, so that many pairs cost no
// allocation. One matcher per thread.
class JaroMatcher {
public:
    // How the units of S find their partners in L. Both give the same matches: the window's lower
    // end only rises, so the first free unit in the window is the front of a queue of the free
    // positions of that unit in L.
    enum class Method { Auto, WindowScan, FreeQueues };

    double similarity(double threshold, const QChar* a, int aSize, const QChar* b, int bSize);
    double similarity(double threshold, const QString& a, const QString& b)
    {
        return similarity(threshold, a.constData(), a.size(), b.constData(), b.size());
    }

    // The matching step alone, for a shorter s and a longer l: the number of matches; afterwards
    // matchedShorter()[i] and matchedLonger()[j] tell which positions were matched.
    int match(const QChar* s, int sSize, const QChar* l, int lSize, Method method = Method::Auto);
    const std::vector<char>& matchedShorter() const { return m_sMatched; }
    const std::vector<char>& matchedLonger() const { return m_lMatched; }

    // Above this many units of the longer string the queues are used.
    static constexpr int kQueueAbove = 64;

private:
    int matchInWindow(const QChar* s, int sSize, const QChar* l, int lSize, int window);
    int matchByQueues(const QChar* s, int sSize, const QChar* l, int lSize, int window);
    void releaseLargeBuffers();

    std::vector<char> m_sMatched;
    std::vector<char> m_lMatched;
    // The queues: free positions of L grouped by unit, m_front[c] .. m_end[c] in m_positions,
    // valid for the units with m_count[c] > 0.
    std::vector<int> m_count;
    std::vector<int> m_front;
    std::vector<int> m_end;
    std::vector<int> m_positions;
    std::vector<ushort> m_units;
};

} // namespace vexalo::dupdetect
