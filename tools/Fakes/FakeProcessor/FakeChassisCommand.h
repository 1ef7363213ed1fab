#pragma once

// Internal to the chassis: what its reactions see of one command line.

#include "FakeChassis.h"
#include "FakeProcessor.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// The parameters of one command line (the text between its ":" and its "}", split at every
// comma, empty parts kept), read by position as the processor reads them: a number may have
// blanks around it and a sign, anything else reads as 0, and so does a parameter that is not
// there; a missing text is empty.
class FakeChassis::Params
{
public:
    Params() = default;
    explicit Params(QList<QByteArray> parts)
        : m_parts(std::move(parts))
    {
    }

    int count() const { return m_parts.size(); }
    int number(int i) const { return m_parts.value(i).toInt(); }
    // A 1-based number of the wire as a 0-based index.
    int index(int i) const { return number(i) - 1; }
    bool flag(int i) const { return number(i) != 0; }
    // A number within min..max; false, with value untouched, for a parameter that is not one.
    bool number(int i, int min, int max, int &value) const
    {
        bool ok = false;
        const int read = m_parts.value(i).toInt(&ok);
        if (!ok || read < min || read > max)
            return false;
        value = read;
        return true;
    }
    QByteArray at(int i) const { return m_parts.value(i); }
    QString text(int i) const { return QString::fromUtf8(m_parts.value(i)); }
    // The parameters from `from` on, joined by their commas: names may hold commas.
    QString textFrom(int from) const { return QString::fromUtf8(m_parts.mid(from).join(',')); }
    // All of them as they came.
    QByteArray joined() const { return m_parts.join(','); }

private:
    QList<QByteArray> m_parts;
};

// One command as a reaction takes it, and what a query leaves for the answer.
struct FakeChassis::Command
{
    Command(const QByteArray &word, const QList<QByteArray> &params, int form)
        : word(word)
        , p(params)
        , form(form)
    {
    }

    QByteArray word;
    Params p;
    int form; // which of the words that share a reaction came
    // Data lines in front of the reply line; null: not answered as a query.
    QByteArray data;
    // Bytes behind the reply line, which then announces them as "filelen"; null: none.
    QByteArray raw;
    // Members the reply line carries besides "success", "message" and "data".
    QJsonObject reply;
    // The connection ends behind the reply line.
    bool close = false;
};

// What the chassis does with one command word, in this order: a transfer (a command that raw
// pieces follow) is answered on its own at once, unless it declines; a query answers with the
// data it leaves; otherwise the command may be refused beforehand (refuseNext()), and `apply`
// says whether the processor takes it. Another client's command (acceptFromOther(), replay())
// only goes to `apply`.
struct FakeChassis::Reaction
{
    using Transfer = std::optional<FakeResponse> (FakeChassis::*)(const FakeRequest &request);
    using Query = void (FakeChassis::*)(Command &command);
    using Apply = Outcome (FakeChassis::*)(Command &command);

    // The words that share a reaction.
    enum Form { Any = 0, Input = 1, Gain = 2, Matrix = 4 };

    const char *word;
    Apply apply;            // null: taken as it is
    int form;               // given to the reaction as Command::form
    Query answerQuery;      // null: no query
    Transfer beginTransfer; // null: no transfer
    const char *refusal;    // the message of a refused command

    static constexpr Reaction command(const char *word, Apply apply, int form = Any)
    {
        return {word, apply, form, nullptr, nullptr, "refused"};
    }
    // A device setting: a refused value is "invalid value".
    static constexpr Reaction setting(const char *word, Apply apply)
    {
        return {word, apply, Any, nullptr, nullptr, "invalid value"};
    }
    static constexpr Reaction query(const char *word, Query query, int form = Any, Apply apply = nullptr)
    {
        return {word, apply, form, query, nullptr, "refused"};
    }
    static constexpr Reaction transfer(const char *word, Transfer transfer, Query query = nullptr,
                                       Apply apply = nullptr)
    {
        return {word, apply, Any, query, transfer, "refused"};
    }
};
