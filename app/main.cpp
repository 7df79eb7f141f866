// Tolvane: the dialog program. It takes no command-line arguments.
#include "ConvertApp.h"
#include "UiServices.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    CConvertApp convert(UiServices::Desktop());
    convert.InitInstance();
    return 0;
}
