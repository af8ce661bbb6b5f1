#pragma once
// Floating texts: coins, shells, item labels and the crash text. On their first frame they
// rise and fade out over one second of animation time; the base still removes them at 2 s.
#include <string>

#include "arena/base_effect.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

class FloatingTextEffect : public BaseEffect {
public:
    template <class R> static void Reflect(R& r) {
        BaseEffect::Reflect(r);
        r.Field("_group", &FloatingTextEffect::_group);
    }

protected:
    void OnStart() override { OnRun(); }
    void OnRun() override;
    // How far the text rises.
    virtual float Rise() const { return 150; }

    eng::Handle<eng::CanvasGroup> _group;
};

class EffectCrashText : public FloatingTextEffect {
public:
    template <class R> static void Reflect(R& r) {
        FloatingTextEffect::Reflect(r);
        r.Field("_text", &EffectCrashText::_text);
    }
    void SetColor(eng::Color color);

private:
    eng::Handle<eng::Text> _text;
};

class EffectItem : public FloatingTextEffect {
public:
    template <class R> static void Reflect(R& r) {
        FloatingTextEffect::Reflect(r);
        r.Field("_valueText", &EffectItem::_valueText);
        r.Field("_image", &EffectItem::_image);
    }
    void Setup(const std::string& text, eng::Color color);

protected:
    float Rise() const override { return 50; }

private:
    eng::Handle<eng::Text> _valueText;
    eng::Handle<eng::Image> _image;
};

class EffectPropCoin : public FloatingTextEffect {
public:
    template <class R> static void Reflect(R& r) {
        FloatingTextEffect::Reflect(r);
        r.Field("_valueText", &EffectPropCoin::_valueText);
    }
    void Setup(int coin);

private:
    eng::Handle<eng::Text> _valueText;
};

class EffectPropShell : public FloatingTextEffect {
public:
    template <class R> static void Reflect(R& r) {
        FloatingTextEffect::Reflect(r);
        r.Field("_CountText", &EffectPropShell::_CountText);
    }
    void Setup(int count);

private:
    eng::Handle<eng::Text> _CountText;
};
