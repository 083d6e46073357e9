/*
 * Finds the AdDesigner that receives an opened ad: a provider, when set, answers alone, even with
 * null; otherwise the frmMakeAds window is loaded and its definition part returned.
 */
#include "ads/ad_designer.h"

#include "ads/ad_definition.h"
#include "ads/frmMakeAds.h"
#include "platform/windows.h"

namespace {

// A function-local static exists from its first use, so a provider can be set at any point of
// start-up.
std::function<AdDesigner *()> &provider()
{
    static std::function<AdDesigner *()> p;
    return p;
}

} // namespace

AdDesigner *adDesigner()
{
    if (provider())
        return provider()();
    auto *window
        = qobject_cast<frmMakeAds *>(platform::windows::load(QStringLiteral("frmMakeAds")));
    return window ? &window->definition() : nullptr;
}

void setAdDesignerProvider(std::function<AdDesigner *()> p)
{
    provider() = std::move(p);
}
