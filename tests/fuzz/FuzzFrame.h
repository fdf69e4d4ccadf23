#pragma once
// What each reader's fuzz target checks first: the reader takes any bytes,
// or refuses them with an ETranslationFileError that names a line of them
// (counted as the reader counts lines) and says why. Anything else (another
// exception) is a finding, reported through Fail, which does not return.

#include "translation/ExchangeText.h"
#include "translation/TranslationEntry.h"

#include <QByteArray>

#include <exception>
#include <optional>

// What Read made of Bytes; nullopt when it refused them well.
template <typename Read, typename Fail>
auto ReadOrRefused(const QByteArray &bytes, TLineEnds ends, Read &&read, Fail &&fail)
    -> std::optional<decltype(read(bytes))>
{
    try {
        return read(bytes);
    } catch (const ETranslationFileError &error) {
        const int lines = PlaceOf(bytes, bytes.size(), ends).Line;
        if (error.Line() < 1 || error.Line() > lines || error.Column() < 0 || error.Message().isEmpty())
            fail("a refusal without a line of the input");
    } catch (const std::exception &error) {
        fail(error.what());
    } catch (...) {
        fail("the reader raised something that is not an exception");
    }
    return std::nullopt;
}
