#include "ads/ad_designer.h"

#include "platform/windows.h"

namespace {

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
    return dynamic_cast<AdDesigner *>(platform::windows::load(QStringLiteral("frmMakeAds")));
}

void setAdDesignerProvider(std::function<AdDesigner *()> p)
{
    provider() = std::move(p);
}
