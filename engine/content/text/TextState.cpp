// Text state, text objects and the spacing, scaling, leading, rendering
// and rise setters.
#include "text/TextState.h"

#include <new>

#include "Formatter.h"
#include "OutputBuffer.h"
#include "WriterInternal.h"
#include "text/TextContent.h"
#include "text/TextOperators.h"

void AllocTextStack(WriterContext *ctx)
{
    if (ctx->textStates)
        return;
    void *block = WriterAllocZeroed(ctx, sizeof(TextStack), "text states");
    if (!block)
        return;
    ctx->textStates = (new (block) TextStack)->levels;
}

TextStack *GetTextStack(WriterContext *ctx)
{
    // levels is the first member: the stack starts where the array does.
    return ctx && ctx->textStates ? reinterpret_cast<TextStack *>(ctx->textStates) : nullptr;
}

void FreeTextStack(WriterContext *ctx)
{
    if (TextStack *s = GetTextStack(ctx)) {
        s->~TextStack();
        WriterFree(ctx, s);
        ctx->textStates = nullptr;
    }
}

TextState *CurrentTextState(WriterContext *ctx)
{
    TextStack *s = GetTextStack(ctx);
    if (!s)
        return nullptr;
    int level = ctx->stateLevel >= 0 && ctx->stateLevel < kTextLevels ? ctx->stateLevel : 0;
    return &s->levels[level];
}

void ResetTextState(WriterContext *ctx)
{
    TextStack *s = GetTextStack(ctx);
    if (!s)
        return;
    *CurrentTextState(ctx) = TextState{};
    s->spacingWritten = 0;
    s->underline = s->overline = s->strikeout = 0;
}

void CopyTextLevel(WriterContext *ctx, int from, int to)
{
    TextStack *s = GetTextStack(ctx);
    if (s && from >= 0 && from < kTextLevels && to >= 0 && to < kTextLevels)
        s->levels[to] = s->levels[from];
}

void BeginTextObject(WriterContext *ctx, int writeMatrix)
{
    TextStack *s = GetTextStack(ctx);
    if (!s)
        return;
    TextState *t = CurrentTextState(ctx);
    if (ctx->contentMode != kContentModeText) {
        ctx->contentMode = kContentModeText;
        s->spacingWritten = 0;
        WriteText(ctx, "BT ");
        ZeroCurrentPoint(ctx);
        // "BT" puts the reader's matrices back to the identity. Ours may
        // hold a position from an earlier text object: it is written again,
        // or the next string (after a font change, say) would be drawn at
        // the origin while we measure it at our position. The reader's line
        // matrix then starts there too.
        static const float kIdentity[6] = {1, 0, 0, 1, 0, 0};
        bool identity = true;
        for (int i = 0; i < 6; ++i)
            identity = identity && t->tm[i] == kIdentity[i];
        if (!identity && writeMatrix != 1) {
            writeMatrix = 1;
            for (int i = 0; i < 6; ++i)
                t->lm[i] = t->tm[i];
        }
    }
    if (writeMatrix == 1) {
        const float *m = t->tm;
        WriteFormat(ctx, "%f %f %f %f %f %f Tm ", double(m[0]), double(m[1]), double(m[2]), double(m[3]), double(m[4]),
                    double(m[5]));
    }
}

namespace {

// Character and word spacing share one rule: outside a page the value is
// only kept; on a page a zero is written at once (the operator resets a
// value an earlier text object may have left), any other value with the
// next string, together with the leading.
void SetSpacing(WriterContext *ctx, float value, float TextState::*field, const char *op, const char *name)
{
    TextState *t = BeginTextSetter(ctx, kTextScopeDocumentOrPage, name);
    if (!t)
        return;
    if (!InContentScope(ctx)) {
        t->*field = value;
        return;
    }
    if (value == 0 && ContentStreamReady(ctx, name)) {
        BeginTextObject(ctx, 0);
        WriteFormat(ctx, op, double(value));
    }
    t->*field = value;
    GetTextStack(ctx)->spacingWritten = 0;
}

}  // namespace

void SetCharSpacing(WriterContext *ctx, float value)
{
    SetSpacing(ctx, value, &TextState::charSpacing, "%f Tc ", "SetCharSpacing");
}

void SetWordSpacing(WriterContext *ctx, float value)
{
    SetSpacing(ctx, value, &TextState::wordSpacing, "%f Tw ", "SetWordSpacing");
}

void SetHorizScaling(WriterContext *ctx, float percent)
{
    TextState *t = BeginTextSetter(ctx, kTextScopeDocumentOrPage, "SetHorizScaling");
    if (!t)
        return;
    if (percent == 0)
        ReportError(ctx, kTextErrorBadValue, "SetHorizScaling: scaling of 0");
    if (!InContentScope(ctx)) {
        t->horizScaling = percent * 0.01f;
        return;
    }
    if (t->horizScaling * 100 != percent && ContentStreamReady(ctx, "SetHorizScaling")) {
        BeginTextObject(ctx, 0);
        WriteFormat(ctx, "%f Tz ", double(percent));
        t->horizScaling = percent * 0.01f;
    }
}

void SetLeading(WriterContext *ctx, float value)
{
    TextState *t = BeginTextSetter(ctx, kTextScopePage, "SetLeading");
    if (!t || t->leading == value)
        return;
    t->leading = value;
    GetTextStack(ctx)->spacingWritten = 0;
}

void SetTextRise(WriterContext *ctx, float value)
{
    TextState *t = BeginTextSetter(ctx, kTextScopePage, "SetTextRise");
    if (!t)
        return;
    if (!InContentScope(ctx)) {
        t->rise = value;
        return;
    }
    if (t->rise != value && ContentStreamReady(ctx, "SetTextRise")) {
        BeginTextObject(ctx, 0);
        WriteFormat(ctx, "%f Ts ", double(value));
        t->rise = value;
    }
}

void SetTextRendering(WriterContext *ctx, int mode)
{
    TextState *t = BeginTextSetter(ctx, kTextScopePage, "SetTextRendering");
    if (!t)
        return;
    if (mode < 0 || mode > 7) {
        ReportErrorFormat(ctx, kTextErrorRendering, "SetTextRendering: mode %d", mode);
        return;
    }
    if (mode == t->renderingMode || !ContentStreamReady(ctx, "SetTextRendering"))
        return;
    BeginTextObject(ctx, 0);
    WriteFormat(ctx, "%d Tr ", mode);
    t->renderingMode = mode;
}

namespace {

void SetSwitch(WriterContext *ctx, int TextStack::*field, int on, const char *name)
{
    if (!BeginTextSetter(ctx, kTextScopePage, name))
        return;
    GetTextStack(ctx)->*field = on ? 1 : 0;
}

}  // namespace

void SetUnderline(WriterContext *ctx, int on) { SetSwitch(ctx, &TextStack::underline, on, "SetUnderline"); }
void SetOverline(WriterContext *ctx, int on) { SetSwitch(ctx, &TextStack::overline, on, "SetOverline"); }
void SetStrikeout(WriterContext *ctx, int on) { SetSwitch(ctx, &TextStack::strikeout, on, "SetStrikeout"); }

float GetTextX(WriterContext *ctx)
{
    TextState *t = IsLiveContext(ctx) ? CurrentTextState(ctx) : nullptr;
    return t ? t->tm[4] : 0;
}

float GetTextY(WriterContext *ctx)
{
    TextState *t = IsLiveContext(ctx) ? CurrentTextState(ctx) : nullptr;
    return t ? t->tm[5] : 0;
}
