INSERT INTO controle (login, senha, adm, ope, cadastro, cadclassificacao, cadaptos, cadfornecedores,
  cadestoque, cadhospedes, master, caddespesas, cadferiados, cadparametros, caddescontosdefidelidade,
  relatorios, relcadastros, relgerenciais, reldiario, relsemanal, relmensal, relanalitico, reldespesas,
  relcompras, relocorrencias, relocupquartos, relfiltromoviment, relclientes, relespeciais,
  relestatisticasfidel, utilitarios, relmovportas, relmovquartos, relmovestoque, relvendasprodutos,
  faxina, mudadata, relcaixa, caixa, cadlocais, cadconfig, relanalitico24, relfaturamento, relmovlocais,
  relconsistencia, relclidadosgerais, relclivip, relclivisita, utexclusao, utsenha, utrtr, utemail)
VALUES ('ADMINISTRADOR', :senha_inicial, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);

INSERT INTO parametr (tmpcancela, tmptolera, tmpfechamento, horaencerradia, tipohosp1, tipohosp2,
  tipohosp3, tipohosp4, tipohosp5, desc1, desc2, desc3, desc4, desc5, margemesqrec, nome_empresa,
  mensrec1, mens_aguarde, CIDADE, atualizaconta, linhaempresa1, linhaempresa2, linhaempresa3,
  linhaempresa4, linhaempresa5, recibo, tipopapel, timer_atualiza1, mensrec2, arqdestino, mensrec3,
  mens_despedida, tmparrumando, tabprecos, arqorigem, pabx, mens_conta, ht, idrecibo)
VALUES (10, 10, 10, '12', '', '', '', '', '', 0, -1, 0, 0, 0, 7, 'Motel Recanto das Flores',
  'Motel Recanto das Flores', 'Sua conta esta sendo conferida, favor aguardar.',
  'Campinas - SP', 10, '', '', '', '', '', '', '1', 10, 'Conforto e discrição a noite toda', NULL,
  'Volte Sempre .         Obrigado !!!', 'Obrigado! Volte sempre!', 15, '03', NULL, -1,
  'Confira sua conta', 'N', 8240);

INSERT INTO tmovaptos (numero, situacao, ativo, numeromonitor) VALUES ('', 0, 0, 1);
