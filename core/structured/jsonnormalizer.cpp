/*
 * Parses JSON into a compact tree and prints it again in one canonical layout, so that two
 * documents can be compared line by line. normalizeJson converts the text to UTF-8 and hands it to
 * JsonCanonicalizer, whose run method drives a recursive descent parser and then the recursive
 * writer. Numbers and strings are put into their final written form while they are parsed, and
 * members are sorted when their object closes, so the writer only copies and indents. One read
 * position serves the whole parse, and where it stands after a failure is the reported error
 * offset.
 */
#include "core/structured/structurednormalizer.h"

#include <QByteArray>
#include <QJsonParseError>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace vexalo {
namespace {

// Reads JSON with the acceptance rules, error codes and error offsets of QJsonDocument::fromJson
// and writes what QJsonDocument::toJson(Indented) writes, except that it keeps duplicate members
// (in document order behind their equal keys) and writes a number as it stands in the source
// whenever the double that Qt would keep does not print back as the same decimal value.
class JsonCanonicalizer {
public:
    // Keeps a bare pointer into data, so the byte array must stay alive and unchanged while the
    // object is in use.
    explicit JsonCanonicalizer(const QByteArray& data)
        : m_data(data.constData()), m_size(data.size())
    {
    }

    // False on a parse error, or with tooLarge() when the text would pass kMaxCanonicalTextChars.
    bool run(std::string* out);
    bool tooLarge() const { return m_tooLarge; }
    QJsonParseError::ParseError error() const { return m_error; }
    // Counts bytes of the UTF-8 text, including a skipped byte order mark. It can lie one past the
    // end, because parseString steps over a closing quote that may not be there.
    qsizetype errorOffset() const { return m_pos; }

private:
    enum Kind : quint8 { Null, True, False, Number, String, Array, Object };
    // One JSON value. Text and keys are held as offset and length because the pools they point
    // into move when they grow. Children form a linked list through firstChild and nextSibling,
    // where -1 ends the list.
    struct Node {
        Kind kind;
        int textBegin = 0; // Number: canonical text; String: escaped content; in m_pool
        int textLength = 0;
        int keyBegin = 0; // object member: escaped key in m_pool, decoded key in m_keys
        int keyLength = 0;
        int sortBegin = 0;
        int sortLength = 0;
        int firstChild = -1;
        int nextSibling = -1;
    };
    // Arrays and objects share this limit, which also bounds how deep the recursion of the parser
    // and of write can go.
    static constexpr int NestingLimit = 1024;

    bool fail(QJsonParseError::ParseError e)
    {
        // Returns false so that a caller can record the error and leave in one statement. The read
        // position is not touched, so it must already stand where the error is to be reported.
        m_error = e;
        return false;
    }
    bool atEnd() const { return m_pos >= m_size; }
    char cur() const { return m_data[m_pos]; }
    int newNode(Kind kind)
    {
        m_nodes.push_back(Node{kind});
        return static_cast<int>(m_nodes.size()) - 1;
    }

    // Appends `child` to the children of `parent`, whose last child so far is `*last`.
    void link(int parent, int* last, int child)
    {
        if (*last < 0)
            m_nodes[parent].firstChild = child;
        else
            m_nodes[*last].nextSibling = child;
        *last = child;
    }

    bool eatSpace();
    char nextToken();
    bool parseArray(int* out);
    bool parseObject(int* out);
    bool parseMember(int* out);
    bool parseValue(int* out);
    bool parseNumber(int* out);
    bool parseString(bool isKey, int* begin, int* length, int* sortBegin, int* sortLength);
    bool scanUtf8Char(uint* ch);
    bool scanEscape(uint* ch);
    void appendEscaped(const char* decoded, qsizetype length);
    void sortMembers(int object);
    bool write(int node, int indent, std::string* out) const;

    const char* m_data;
    qsizetype m_size;
    qsizetype m_pos = 0;
    int m_nesting = 0;
    QJsonParseError::ParseError m_error = QJsonParseError::NoError;
    bool m_tooLarge = false;
    // Nodes refer to each other by index. A reference into this vector is invalid after the next
    // newNode call.
    std::vector<Node> m_nodes;
    std::string m_pool;
    // Decoded keys, used just for sorting. The escaped forms in m_pool would sort differently,
    // since a quote, for example, begins with a backslash there.
    std::string m_keys;
    // Buffer for strings that hold escapes. Each such string overwrites it, so its content must be
    // copied out before the next one is parsed.
    QByteArray m_scratch;
};

constexpr char Space = 0x20;

bool JsonCanonicalizer::eatSpace()
{
    while (m_pos < m_size) {
        const char c = m_data[m_pos];
        if (c != Space && c != '\t' && c != '\n' && c != '\r')
            break;
        ++m_pos;
    }
    return m_pos < m_size;
}

// Skips white space and takes one byte. Zero means the end of the input or a byte that is no
// structural character; in the second case the byte is consumed all the same, which moves the
// error offset past it.
char JsonCanonicalizer::nextToken()
{
    if (!eatSpace())
        return 0;
    const char token = m_data[m_pos++];
    switch (token) {
    case '[':
    case '{':
    case ':':
    case ',':
    case ']':
    case '}':
    case '"':
        return token;
    default:
        return 0;
    }
}

// Parses the whole document and then writes it. The root must be an array or an object, so a lone
// number or string is an illegal value here.
bool JsonCanonicalizer::run(std::string* out)
{
    m_nodes.reserve(static_cast<size_t>(m_size / 6 + 16));
    m_pool.reserve(static_cast<size_t>(m_size));
    // A UTF-8 byte order mark is skipped only when something follows it.
    if (m_size > 3 && uchar(m_data[0]) == 0xef && uchar(m_data[1]) == 0xbb && uchar(m_data[2]) == 0xbf)
        m_pos = 3;
    const char token = nextToken();
    int root = -1;
    if (token == '[') {
        if (!parseArray(&root))
            return false;
    } else if (token == '{') {
        if (!parseObject(&root))
            return false;
    } else {
        return fail(QJsonParseError::IllegalValue);
    }
    eatSpace();
    if (m_pos < m_size)
        return fail(QJsonParseError::GarbageAtEnd);
    out->reserve(static_cast<size_t>(std::min<qsizetype>(m_size + m_size / 2, kMaxCanonicalTextChars)));
    if (!write(root, 0, out)) {
        // No parse error is set in this case, so a caller has to ask tooLarge before it looks at
        // error. The partial output is freed at once because it may be large.
        m_tooLarge = true;
        out->clear();
        out->shrink_to_fit();
        return false;
    }
    return true;
}

bool JsonCanonicalizer::parseArray(int* out)
{
    if (++m_nesting > NestingLimit)
        return fail(QJsonParseError::DeepNesting);
    const int array = newNode(Array);
    *out = array;
    if (!eatSpace())
        return fail(QJsonParseError::UnterminatedArray);
    if (cur() == ']') {
        nextToken();
    } else {
        int last = -1;
        while (true) {
            if (!eatSpace())
                return fail(QJsonParseError::UnterminatedArray);
            int value = -1;
            if (!parseValue(&value))
                return false;
            link(array, &last, value);
            const char token = nextToken();
            if (token == ']')
                break;
            // nextToken has already taken the wrong byte, so eatSpace asks whether anything
            // follows it. "[1 2]" still has the bracket and lacks a separator, while "[1 " has run
            // out of input.
            if (token != ',')
                return fail(eatSpace() ? QJsonParseError::MissingValueSeparator
                                       : QJsonParseError::UnterminatedArray);
        }
    }
    --m_nesting;
    return true;
}

bool JsonCanonicalizer::parseObject(int* out)
{
    if (++m_nesting > NestingLimit)
        return fail(QJsonParseError::DeepNesting);
    const int object = newNode(Object);
    *out = object;
    int last = -1;
    char token = nextToken();
    // Each round handles one member and the token behind it. Any token that is neither a quote nor
    // a closing brace ends the loop and is reported below as an unterminated object.
    while (token == '"') {
        int member = -1;
        if (!parseMember(&member))
            return false;
        link(object, &last, member);
        token = nextToken();
        if (token != ',')
            break;
        token = nextToken();
        // A comma promises another member, so {"a":1,} fails here although {} is accepted.
        if (token == '}')
            return fail(QJsonParseError::MissingObject);
    }
    if (token != '}')
        return fail(QJsonParseError::UnterminatedObject);
    // Objects nested inside this one were sorted when they closed, so ordering the direct members
    // is enough.
    sortMembers(object);
    --m_nesting;
    return true;
}

bool JsonCanonicalizer::parseMember(int* out)
{
    int keyBegin, keyLength, sortBegin, sortLength;
    if (!parseString(true, &keyBegin, &keyLength, &sortBegin, &sortLength))
        return false;
    if (nextToken() != ':')
        return fail(QJsonParseError::MissingNameSeparator);
    if (!eatSpace())
        return fail(QJsonParseError::UnterminatedObject);
    if (!parseValue(out))
        return false;
    // The key is stored on the node of its value. This reference must be taken after parseValue,
    // which may add nodes and so move the vector.
    Node& n = m_nodes[*out];
    n.keyBegin = keyBegin;
    n.keyLength = keyLength;
    n.sortBegin = sortBegin;
    n.sortLength = sortLength;
    return true;
}

// Chooses the parser by the first byte, which is read without a bounds check. Both callers run
// eatSpace first and go on only when a byte is there.
bool JsonCanonicalizer::parseValue(int* out)
{
    const auto literal = [this, out](const char* rest, int restLength, Kind kind) {
        // The literal must be followed by at least one more byte of the document.
        if (m_size - m_pos < restLength + 1)
            return fail(QJsonParseError::IllegalValue);
        // The first letter was consumed by the switch below, so only the rest is compared. On a
        // mismatch the position is just behind the wrong byte.
        for (int i = 0; i < restLength; ++i) {
            if (m_data[m_pos++] != rest[i])
                return fail(QJsonParseError::IllegalValue);
        }
        *out = newNode(kind);
        return true;
    };
    switch (m_data[m_pos++]) {
    case 'n':
        return literal("ull", 3, Null);
    case 't':
        return literal("rue", 3, True);
    case 'f':
        return literal("alse", 4, False);
    case '"': {
        int begin, length;
        if (!parseString(false, &begin, &length, nullptr, nullptr))
            return false;
        *out = newNode(String);
        m_nodes[*out].textBegin = begin;
        m_nodes[*out].textLength = length;
        return true;
    }
    case '[':
        return parseArray(out);
    case '{':
        return parseObject(out);
    case ',':
        return fail(QJsonParseError::IllegalValue);
    case ']':
    case '}':
        return fail(QJsonParseError::MissingObject);
    default:
        // The byte belongs to the number, so it is given back. Bytes that can start no value also
        // come this way and are turned down by parseNumber.
        --m_pos;
        return parseNumber(out);
    }
}

// Decimal value of a number text: sign, significant digits and the power of ten of the last digit.
struct DecimalValue {
    bool negative = false;
    std::string digits; // no leading or trailing zeros; empty for zero
    qint64 exponent = 0;

    // Splits a number text into digits and exponent so that different spellings compare equal.
    // "1.50e3" collects the digits 150 with two fraction places, which gives exponent 3 - 2 = 1;
    // dropping the trailing zero leaves 15 and exponent 2. "1500" ends with the same pair.
    static DecimalValue of(const char* p, qsizetype n)
    {
        DecimalValue v;
        qsizetype i = 0;
        if (i < n && (p[i] == '-' || p[i] == '+'))
            v.negative = p[i++] == '-';
        qint64 fraction = 0;
        bool inFraction = false;
        for (; i < n; ++i) {
            const char c = p[i];
            if (c == '.') {
                inFraction = true;
            } else if (c >= '0' && c <= '9') {
                if (!(v.digits.empty() && c == '0'))
                    v.digits += c;
                // Zeros dropped from the front still move the decimal point: "0.05" keeps only the
                // digit 5 but counts two places, which gives exponent -2.
                if (inFraction)
                    ++fraction;
            } else {
                break;
            }
        }
        qint64 e = 0;
        if (i < n && (p[i] == 'e' || p[i] == 'E')) {
            ++i;
            bool negativeExponent = false;
            if (i < n && (p[i] == '-' || p[i] == '+'))
                negativeExponent = p[i++] == '-';
            // The cap keeps a very long exponent from overflowing the 64-bit value, while the loop
            // still consumes its remaining digits.
            for (; i < n && p[i] >= '0' && p[i] <= '9'; ++i)
                e = std::min<qint64>(e * 10 + (p[i] - '0'), Q_INT64_C(1000000000000));
            if (negativeExponent)
                e = -e;
        }
        v.exponent = e - fraction;
        size_t trailing = 0;
        while (trailing < v.digits.size() && v.digits[v.digits.size() - 1 - trailing] == '0')
            ++trailing;
        v.digits.resize(v.digits.size() - trailing);
        v.exponent += static_cast<qint64>(trailing);
        return v;
    }
    bool operator==(const DecimalValue& o) const
    {
        if (digits.empty() || o.digits.empty())
            return digits.empty() && o.digits.empty(); // every zero is the same
        return negative == o.negative && exponent == o.exponent && digits == o.digits;
    }
};

// How Qt's JSON writer prints a number it holds as a double.
QByteArray qtJsonNumberText(double d)
{
    const double a = std::fabs(d);
    // Whole numbers below 2 to the power 64 are printed in plain digits, so 1500.0 gives 1500.
    // Other values use the shorter general form, so 1e20 gives 1e+20.
    const bool integral = a < 18446744073709551616.0 && a == std::floor(a);
    return QByteArray::number(d, integral ? 'f' : 'g', QLocale::FloatingPointShortest);
}

bool JsonCanonicalizer::parseNumber(int* out)
{
    const qsizetype start = m_pos;
    bool isInt = true;
    const auto digits = [this] {
        while (m_pos < m_size && cur() >= '0' && cur() <= '9')
            ++m_pos;
    };
    if (m_pos < m_size && cur() == '-')
        ++m_pos;
    // A leading zero stands alone. In "012" the number ends after the 0, and the caller then meets
    // the 1 where it expects a separator.
    if (m_pos < m_size && cur() == '0')
        ++m_pos;
    else
        digits();
    if (m_pos < m_size && cur() == '.') {
        isInt = false;
        ++m_pos;
        digits();
    }
    if (m_pos < m_size && (cur() == 'e' || cur() == 'E')) {
        isInt = false;
        ++m_pos;
        if (m_pos < m_size && (cur() == '-' || cur() == '+'))
            ++m_pos;
        digits();
    }
    // A number cannot be the last thing in the document, since the array or object around it still
    // has to close. This test also guarantees that lexeme[0] below is a readable byte.
    if (m_pos >= m_size)
        return fail(QJsonParseError::TerminationByNumber);

    const char* lexeme = m_data + start;
    const qsizetype length = m_pos - start;
    const bool negative = lexeme[0] == '-';
    const qsizetype digitCount = length - (negative ? 1 : 0);
    QByteArray text;
    // A bare minus sign has no digits and must not take this short way. It falls through to the
    // conversions, which reject it as an illegal number.
    if (isInt && digitCount >= 1 && digitCount <= 15) {
        // Below 2^53: Qt prints exactly these digits (a negative zero as "0").
        text = QByteArray(lexeme, static_cast<int>(length));
        if (text == "-0")
            text = "0";
    } else {
        const QByteArray number = QByteArray::fromRawData(lexeme, static_cast<int>(length));
        double d = 0;
        bool ok = false;
        if (isInt) {
            const qlonglong n = number.toLongLong(&ok);
            d = static_cast<double>(n);
        }
        // Reached for fractions and exponents, and for integers too large for 64 bits. Text that
        // is no number, including an empty lexeme, fails here as well.
        if (!ok) {
            d = number.toDouble(&ok);
            if (!ok)
                return fail(QJsonParseError::IllegalNumber);
        }
        text = qtJsonNumberText(d);
        // Compares values, not spellings. For 1.10 the double prints as 1.1, which is equal, so
        // 1.1 is written. 9007199254740993 becomes the double 9007199254740992, which is not
        // equal, so the source digits stay and two different large numbers do not look the same.
        if (!(DecimalValue::of(text.constData(), text.size()) == DecimalValue::of(lexeme, length)))
            text = QByteArray(lexeme, static_cast<int>(length));
    }
    *out = newNode(Number);
    m_nodes[*out].textBegin = static_cast<int>(m_pool.size());
    m_nodes[*out].textLength = text.size();
    m_pool.append(text.constData(), static_cast<size_t>(text.size()));
    return true;
}

// One UTF-8 sequence at the current position, checked as strictly as Qt's decoder does;
// on failure the position stays on its first byte.
bool JsonCanonicalizer::scanUtf8Char(uint* ch)
{
    const auto* s = reinterpret_cast<const uchar*>(m_data + m_pos);
    const qsizetype available = m_size - m_pos;
    const uchar b = s[0];
    if (b < 0x80) {
        *ch = b;
        ++m_pos;
        return true;
    }
    int need;
    uint minimum;
    uint uc;
    // These bytes are continuation bytes or could only begin an overlong form of an ASCII
    // character.
    if (b <= 0xc1)
        return false;
    if (b < 0xe0) {
        need = 2;
        minimum = 0x80;
        uc = b & 0x1f;
    } else if (b < 0xf0) {
        need = 3;
        minimum = 0x800;
        uc = b & 0x0f;
    } else if (b < 0xf5) {
        need = 4;
        minimum = 0x10000;
        uc = b & 0x07;
    } else {
        return false;
    }
    if (available < need)
        return false;
    for (int i = 1; i < need; ++i) {
        if ((s[i] & 0xc0) != 0x80)
            return false;
        // Each continuation byte adds six bits. For the bytes c3 a9 the lead gives 3, and 3
        // shifted by six plus 0x29 is 0xe9.
        uc = (uc << 6) | (s[i] & 0x3f);
    }
    if (uc < minimum || (uc >= 0xd800 && uc <= 0xdfff) || uc > 0x10ffff)
        return false;
    *ch = uc;
    m_pos += need;
    return true;
}

// A backslash sequence; unknown escapes stand for the escaped character itself.
bool JsonCanonicalizer::scanEscape(uint* ch)
{
    ++m_pos;
    if (m_pos >= m_size)
        return false;
    const uchar escaped = uchar(m_data[m_pos++]);
    switch (escaped) {
    case 'b':
        *ch = 0x8;
        return true;
    case 'f':
        *ch = 0xc;
        return true;
    case 'n':
        *ch = 0xa;
        return true;
    case 'r':
        *ch = 0xd;
        return true;
    case 't':
        *ch = 0x9;
        return true;
    case 'u': {
        *ch = 0;
        // Four bytes must be left before the loop reads them, as the loop has no bounds check of
        // its own.
        if (m_pos > m_size - 4)
            return false;
        for (int i = 0; i < 4; ++i) {
            const char c = m_data[m_pos];
            uint digit;
            if (c >= '0' && c <= '9')
                digit = uint(c - '0');
            else if (c >= 'a' && c <= 'f')
                digit = uint(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                digit = uint(c - 'A' + 10);
            else
                return false;
            *ch = (*ch << 4) | digit;
            ++m_pos;
        }
        return true;
    }
    default:
        *ch = escaped;
        return true;
    }
}

void appendUtf8(QByteArray& out, uint cp)
{
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xc0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3f));
    } else if (cp < 0x10000) { // surrogate code units included
        out += char(0xe0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3f));
        out += char(0x80 | (cp & 0x3f));
    } else {
        out += char(0xf0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3f));
        out += char(0x80 | ((cp >> 6) & 0x3f));
        out += char(0x80 | (cp & 0x3f));
    }
}

// Writes decoded string bytes (UTF-8, lone surrogates as three-byte sequences) as Qt's writer
// escapes them: control characters, quote and backslash escaped, lone surrogates as \uXXXX.
void JsonCanonicalizer::appendEscaped(const char* decoded, qsizetype length)
{
    static const char hex[] = "0123456789abcdef";
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < length; ++i) {
        const uchar c = uchar(decoded[i]);
        // Lead byte 0xed followed by 0xa0 or more occurs only for surrogates. Valid characters
        // with this lead, up to U+D7FF, have a second byte of at most 0x9f.
        const bool surrogate = c == 0xed && i + 2 < length && uchar(decoded[i + 1]) >= 0xa0;
        if (c >= 0x20 && c != '"' && c != '\\' && !surrogate)
            continue;
        // Bytes that need no escape are copied in runs. The run that ends before this character
        // goes out first, and the next one starts after it.
        m_pool.append(decoded + runStart, static_cast<size_t>(i - runStart));
        m_pool += '\\';
        if (surrogate) {
            const uint unit = 0xd000 | ((uchar(decoded[i + 1]) & 0x3f) << 6) | (uchar(decoded[i + 2]) & 0x3f);
            m_pool += 'u';
            for (int shift = 12; shift >= 0; shift -= 4)
                m_pool += hex[(unit >> shift) & 0xf];
            i += 2;
        } else {
            switch (c) {
            case '"':
                m_pool += '"';
                break;
            case '\\':
                m_pool += '\\';
                break;
            case 0x8:
                m_pool += 'b';
                break;
            case 0xc:
                m_pool += 'f';
                break;
            case 0xa:
                m_pool += 'n';
                break;
            case 0xd:
                m_pool += 'r';
                break;
            case 0x9:
                m_pool += 't';
                break;
            default:
                m_pool += "u00";
                m_pool += hex[c >> 4];
                m_pool += hex[c & 0xf];
            }
        }
        runStart = i + 1;
    }
    m_pool.append(decoded + runStart, static_cast<size_t>(length - runStart));
}

// The opening quote has been read. The escaped form goes to the pool; a key's decoded bytes
// (whose byte order is code point order) go to m_keys for sorting.
bool JsonCanonicalizer::parseString(bool isKey, int* begin, int* length, int* sortBegin, int* sortLength)
{
    const qsizetype start = m_pos;
    bool hasEscape = false;
    // The first pass only validates and looks for the closing quote or a backslash. A string
    // without escapes needs no decoding and is used straight from the source bytes.
    while (m_pos < m_size) {
        const char c = cur();
        if (c == '"')
            break;
        if (c == '\\') {
            hasEscape = true;
            break;
        }
        uint ch;
        if (!scanUtf8Char(&ch))
            return fail(QJsonParseError::IllegalUTF8String);
    }
    const char* decoded = m_data + start;
    qsizetype decodedLength = m_pos - start;
    if (hasEscape) {
        if (m_pos + 1 >= m_size) {
            m_pos += 1;
            return fail(QJsonParseError::UnterminatedString);
        }
        // Starts again from the first character, because the scratch buffer has to hold the whole
        // decoded string and not only the part from the escape on.
        m_pos = start;
        m_scratch.clear();
        bool pendingHigh = false; // the last unit written is a high surrogate from an escape
        while (m_pos < m_size) {
            const char c = cur();
            if (c == '"')
                break;
            uint ch;
            if (c == '\\') {
                if (!scanEscape(&ch))
                    return fail(QJsonParseError::IllegalEscapeSequence);
                if (ch >= 0xdc00 && ch <= 0xdfff && pendingHigh) {
                    const int n = m_scratch.size();
                    const uint high = 0xd000 | ((uchar(m_scratch[n - 2]) & 0x3f) << 6) | (uchar(m_scratch[n - 1]) & 0x3f);
                    m_scratch.chop(3);
                    appendUtf8(m_scratch, 0x10000 + ((high - 0xd800) << 10) + (ch - 0xdc00));
                    pendingHigh = false;
                    continue;
                }
                // Any other character in between clears the flag, so a high half without its
                // partner stays alone in the buffer and is later written as an escape.
                pendingHigh = ch >= 0xd800 && ch <= 0xdbff;
            } else {
                if (!scanUtf8Char(&ch))
                    return fail(QJsonParseError::IllegalUTF8String);
                pendingHigh = false;
            }
            appendUtf8(m_scratch, ch);
        }
        decoded = m_scratch.constData();
        decodedLength = m_scratch.size();
    }
    // Steps over the closing quote. When the loop ran out of input instead, the position passes
    // the end and the test below reports it. A quote that is the last byte fails too, since the
    // enclosing container is still open.
    ++m_pos;
    if (m_pos >= m_size)
        return fail(QJsonParseError::UnterminatedString);
    *begin = static_cast<int>(m_pool.size());
    appendEscaped(decoded, decodedLength);
    *length = static_cast<int>(m_pool.size()) - *begin;
    if (isKey) {
        *sortBegin = static_cast<int>(m_keys.size());
        *sortLength = static_cast<int>(decodedLength);
        m_keys.append(decoded, static_cast<size_t>(decodedLength));
    }
    return true;
}

// Reorders the child list by key. It collects the indexes, sorts them and then rebuilds the links,
// so the nodes themselves do not move.
void JsonCanonicalizer::sortMembers(int object)
{
    std::vector<int> members;
    for (int m = m_nodes[object].firstChild; m >= 0; m = m_nodes[m].nextSibling)
        members.push_back(m);
    // Besides saving work, this keeps front and back below from being called on the empty list of
    // {}.
    if (members.size() < 2)
        return;
    const char* keys = m_keys.data();
    std::stable_sort(members.begin(), members.end(), [this, keys](int a, int b) {
        const Node& x = m_nodes[a];
        const Node& y = m_nodes[b];
        // Compares the common length first; when that part is equal the shorter key wins, so "a"
        // comes before "ab". The sort must be stable, or duplicate keys could change places.
        const int c = std::memcmp(keys + x.sortBegin, keys + y.sortBegin,
                                  static_cast<size_t>(std::min(x.sortLength, y.sortLength)));
        return c != 0 ? c < 0 : x.sortLength < y.sortLength;
    });
    m_nodes[object].firstChild = members.front();
    for (size_t i = 0; i + 1 < members.size(); ++i)
        m_nodes[members[i]].nextSibling = members[i + 1];
    // The node that is now last may still point to its former neighbour, which would turn the list
    // into a loop.
    m_nodes[members.back()].nextSibling = -1;
}

// Stops with false once the text passes the bound (UTF-8 bytes, so never fewer than characters).
bool JsonCanonicalizer::write(int node, int indent, std::string* out) const
{
    const Node& n = m_nodes[node];
    const char* pool = m_pool.data();
    switch (n.kind) {
    case Null:
        *out += "null";
        break;
    case True:
        *out += "true";
        break;
    case False:
        *out += "false";
        break;
    case Number:
        out->append(pool + n.textBegin, static_cast<size_t>(n.textLength));
        break;
    case String:
        *out += '"';
        out->append(pool + n.textBegin, static_cast<size_t>(n.textLength));
        *out += '"';
        break;
    case Array:
    case Object: {
        *out += n.kind == Array ? "[\n" : "{\n";
        // Each child stands on its own line, four spaces deeper than its container. A container
        // without children still takes two lines, with the closing bracket on the second.
        for (int c = n.firstChild; c >= 0; c = m_nodes[c].nextSibling) {
            out->append(static_cast<size_t>(4 * (indent + 1)), ' ');
            if (n.kind == Object) {
                *out += '"';
                out->append(pool + m_nodes[c].keyBegin, static_cast<size_t>(m_nodes[c].keyLength));
                *out += "\": ";
            }
            if (!write(c, indent + 1, out))
                return false;
            *out += m_nodes[c].nextSibling >= 0 ? ",\n" : "\n";
            // Checked after each child so that the output cannot grow far past the bound before
            // the recursion stops.
            if (out->size() > size_t(kMaxCanonicalTextChars))
                return false;
        }
        out->append(static_cast<size_t>(4 * indent), ' ');
        *out += n.kind == Array ? ']' : '}';
        break;
    }
    }
    return out->size() <= size_t(kMaxCanonicalTextChars);
}

} // namespace

// Returns either the canonical text with ok set or a message in error. The data array must be
// declared before the canonicalizer, which reads from it without a copy.
StructuredNormalizeResult normalizeJson(const QString& text)
{
    StructuredNormalizeResult result;
    const QByteArray data = text.toUtf8();
    JsonCanonicalizer canonicalizer(data);
    std::string out;
    if (!canonicalizer.run(&out)) {
        if (canonicalizer.tooLarge()) {
            result.error = canonicalTextTooLargeError();
            return result;
        }
        // The line number is one more than the number of line feeds before the error offset. The
        // offset is cut to the data size for the count, as it may lie one past the end, but the
        // message shows it uncut.
        const qsizetype offset = canonicalizer.errorOffset();
        const int line = 1 + static_cast<int>(std::count(data.constBegin(),
                                                         data.constBegin() + std::min<qsizetype>(offset, data.size()), '\n'));
        // Filled in by hand just to get Qt's own wording for the error code.
        QJsonParseError parseError;
        parseError.error = canonicalizer.error();
        parseError.offset = static_cast<int>(offset);
        result.error = QStringLiteral("JSON 解析失败（第 %1 行，偏移 %2）：%3")
                           .arg(line)
                           .arg(offset)
                           .arg(parseError.errorString());
        return result;
    }
    QString canonical = QString::fromUtf8(out.data(), static_cast<int>(out.size()));
    canonical.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    int end = canonical.size();
    while (end > 0 && (canonical.at(end - 1) == QLatin1Char('\n') || canonical.at(end - 1) == QLatin1Char('\r')))
        --end;
    canonical.truncate(end);
    result.text = canonical;
    result.ok = true;
    return result;
}

} // namespace vexalo
