#pragma once

// A statement prepared once through Firebird's OO API, with its input and
// output messages, for the benchmarks' raw side: the work without our data
// layer in between.
#include "fbapi.h"

#include <QByteArray>

#include <cstring>
#include <vector>

struct RawStatement
{
    Firebird::IStatement *stmt = nullptr;
    Firebird::IMessageMetadata *in = nullptr;
    Firebird::IMessageMetadata *out = nullptr;
    std::vector<unsigned char> inBuf, outBuf;

    void prepare(Firebird::ThrowStatusWrapper &st, Firebird::IAttachment *att,
                 Firebird::ITransaction *tra, const char *sql)
    {
        stmt = att->prepare(&st, tra, 0, sql, 3,
                            Firebird::IStatement::PREPARE_PREFETCH_METADATA);
        in = stmt->getInputMetadata(&st);
        out = stmt->getOutputMetadata(&st);
        inBuf.assign(in->getMessageLength(&st), 0);
        outBuf.assign(out->getMessageLength(&st), 0);
    }

    // Input parameter i, marked not null; the caller writes its value there.
    unsigned char *field(Firebird::ThrowStatusWrapper &st, unsigned i)
    {
        *reinterpret_cast<short *>(&inBuf[in->getNullOffset(&st, i)]) = 0;
        return &inBuf[in->getOffset(&st, i)];
    }
    void setNull(Firebird::ThrowStatusWrapper &st, unsigned i)
    {
        *reinterpret_cast<short *>(&inBuf[in->getNullOffset(&st, i)]) = -1;
    }
    void setText(Firebird::ThrowStatusWrapper &st, unsigned i, const QByteArray &t)
    {
        unsigned char *p = field(st, i);
        const auto len = static_cast<unsigned short>(t.size());
        std::memcpy(p, &len, 2);
        std::memcpy(p + 2, t.constData(), size_t(t.size()));
    }
    void setInt(Firebird::ThrowStatusWrapper &st, unsigned i, ISC_LONG v)
    {
        std::memcpy(field(st, i), &v, sizeof v);
    }
    // A decimal parameter from a double, rounded half away from zero to its scale.
    void setScaled(Firebird::ThrowStatusWrapper &st, unsigned i, double v)
    {
        const int scale = in->getScale(&st, i);
        double f = 1;
        for (int k = 0; k < -scale; ++k)
            f *= 10;
        *reinterpret_cast<ISC_INT64 *>(field(st, i)) = ISC_INT64(v * f + (v >= 0 ? 0.5 : -0.5));
    }

    // The position of the output column named name (the first when there is none).
    unsigned outField(Firebird::ThrowStatusWrapper &st, const char *name) const
    {
        for (unsigned i = 0; i < out->getCount(&st); ++i)
            if (std::strcmp(out->getField(&st, i), name) == 0)
                return i;
        return 0;
    }
    bool isNull(Firebird::ThrowStatusWrapper &st, unsigned i) const
    {
        return *reinterpret_cast<const short *>(&outBuf[out->getNullOffset(&st, i)]) != 0;
    }
    ISC_LONG intOut(Firebird::ThrowStatusWrapper &st, unsigned i) const
    {
        ISC_LONG v = 0;
        std::memcpy(&v, &outBuf[out->getOffset(&st, i)], sizeof v);
        return v;
    }
    // A BIGINT or scaled column as stored, 0 for null.
    ISC_INT64 outInt64(Firebird::ThrowStatusWrapper &st, unsigned i) const
    {
        if (isNull(st, i))
            return 0;
        return *reinterpret_cast<const ISC_INT64 *>(&outBuf[out->getOffset(&st, i)]);
    }
    QByteArray textOut(Firebird::ThrowStatusWrapper &st, unsigned i) const
    {
        const unsigned char *p = &outBuf[out->getOffset(&st, i)];
        unsigned short len = 0;
        std::memcpy(&len, p, 2);
        return QByteArray(reinterpret_cast<const char *>(p + 2), len);
    }

    void execute(Firebird::ThrowStatusWrapper &st, Firebird::ITransaction *tra)
    {
        stmt->execute(&st, tra, in, inBuf.data(), out, outBuf.empty() ? nullptr : outBuf.data());
    }

    void release(Firebird::ThrowStatusWrapper &st)
    {
        if (stmt)
            stmt->free(&st);
        if (in)
            in->release();
        if (out)
            out->release();
        stmt = nullptr;
        in = out = nullptr;
    }
    // The same with a status of its own, for a caller that holds none.
    void release()
    {
        Firebird::ThrowStatusWrapper st(fbapi::master()->getStatus());
        release(st);
        st.dispose();
    }
};
