#include "ui/router/app_pages.h"

#include "ui/pages/languages/languages_binding.h"
#include "ui/pages/languages/languages_page.h"
#include "ui/pages/location_list/location_list_binding.h"
#include "ui/pages/location_list/location_list_page.h"
#include "ui/pages/main/main_binding.h"
#include "ui/pages/main/main_page.h"

QList<GetPage> AppPages::routes() {
    return {
        GetPage::of<MainBinding, MainPage>(QString::fromLatin1(main)),
        GetPage::of<LanguagesBinding, LanguagesPage>(QString::fromLatin1(languages)),
        GetPage::of<LocationListBinding, LocationListPage>(QString::fromLatin1(locationList)),
    };
}
