/*
 * Gives the shared files page the three NONIO files and passes true, so Finish waits until each
 * slot names an existing file.
 */
#include "interchangeui/ImportNonioPage.h"

// Slots follow the order of the rows, the control numbers don't.
CImportNonioPage::CImportNonioPage(CImportWizard* wizard)
    : CImportFicheirosPage(
          wizard, QStringLiteral("Assistente de importação de dados do NONIO"),
          QStringLiteral("A informação a importar deve existir em ficheiros XML exportados a partir "
                         "do plataforma NONIO."),
          {{QStringLiteral("Atributos:"), 1003, 0},
           {QStringLiteral("Entidades:"), 1001, 1},
           {QStringLiteral("Aulas:"), 1002, 2}},
          true) {}
