/*
 * Holds no behaviour of its own: it hands the shared files page seven rows of label, control
 * number and wizard slot, and passes false so that Finish is offered with any edit empty.
 */
#include "interchangeui/ImportDigitalisPage2.h"

// The control numbers don't follow the slots: Salas is 1003 in slot 1 and Disciplinas 1002 in slot
// 2.
CImportDigitalisPage2::CImportDigitalisPage2(CImportWizard* wizard)
    : CImportFicheirosPage(
          wizard, QStringLiteral("Assistente de importação de dados do SiGES-DIGITALIS"),
          QStringLiteral("A informação a importar deve existir num conjunto de ficheiros XML "
                         "exportados a partir do sistema SiGES-DIGITALIS."),
          {{QStringLiteral("Horário da Instituição:"), 1001, 0},
           {QStringLiteral("Salas:"), 1003, 1},
           {QStringLiteral("Disciplinas:"), 1002, 2},
           {QStringLiteral("Docentes:"), 1004, 3},
           {QStringLiteral("Turmas:"), 1005, 4},
           {QStringLiteral("Cursos:"), 1006, 5},
           {QStringLiteral("Plano de Cursos:"), 1007, 6}},
          false) {}
