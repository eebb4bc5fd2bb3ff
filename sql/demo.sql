-- A small demo motel for a newly created database: one room class with prices
-- for every day code (Sunday to Saturday, holiday, eve of a holiday) and ten
-- free rooms on doors 1 to 10, doors open, rotation by number.
SET NAMES utf8mb4;

INSERT INTO classif (codigo, descricao, valhextra, valhextra1, pontuacaoporvisita, pontuacaocortesia)
VALUES ('00001', 'Standard', 15.00, 7.50, 0, 0);

INSERT INTO precos (cod_class, diasemana, qtdHora, valor, diferenciado, ds) VALUES
  ('00001', '1', 2, 45.00, '', 'Domingo'), ('00001', '1', 4, 70.00, '', 'Domingo'), ('00001', '1', 12, 130.00, '', 'Domingo'),
  ('00001', '2', 2, 40.00, '', 'Segunda'), ('00001', '2', 4, 60.00, '', 'Segunda'), ('00001', '2', 12, 110.00, '', 'Segunda'),
  ('00001', '3', 2, 40.00, '', 'Terça'),   ('00001', '3', 4, 60.00, '', 'Terça'),   ('00001', '3', 12, 110.00, '', 'Terça'),
  ('00001', '4', 2, 40.00, '', 'Quarta'),  ('00001', '4', 4, 60.00, '', 'Quarta'),  ('00001', '4', 12, 110.00, '', 'Quarta'),
  ('00001', '5', 2, 40.00, '', 'Quinta'),  ('00001', '5', 4, 60.00, '', 'Quinta'),  ('00001', '5', 12, 110.00, '', 'Quinta'),
  ('00001', '6', 2, 45.00, '', 'Sexta'),   ('00001', '6', 4, 70.00, '', 'Sexta'),   ('00001', '6', 12, 130.00, '', 'Sexta'),
  ('00001', '7', 2, 45.00, '', 'Sábado'),  ('00001', '7', 4, 70.00, '', 'Sábado'),  ('00001', '7', 12, 130.00, '', 'Sábado'),
  ('00001', '8', 2, 50.00, '', 'Feriado'), ('00001', '8', 4, 80.00, '', 'Feriado'), ('00001', '8', 12, 150.00, '', 'Feriado'),
  ('00001', '9', 2, 45.00, '', 'Vésperas'), ('00001', '9', 4, 70.00, '', 'Vésperas'), ('00001', '9', 12, 130.00, '', 'Vésperas');

INSERT INTO aptos (numero, descricao, acessorios, classificacao, situacao, porta, usarporta, situacaodaporta,
                   descricaoparaportas, permitelimpeza, data_rodizio)
VALUES
  ('01', 'Suíte 01', 'Ar-condicionado, TV, frigobar', '00001', '0', 1, 0, 'A', '01', 0, NOW() - INTERVAL 10 MINUTE),
  ('02', 'Suíte 02', 'Ar-condicionado, TV, frigobar', '00001', '0', 2, 0, 'A', '02', 0, NOW() - INTERVAL 9 MINUTE),
  ('03', 'Suíte 03', 'Ar-condicionado, TV, frigobar', '00001', '0', 3, 0, 'A', '03', 0, NOW() - INTERVAL 8 MINUTE),
  ('04', 'Suíte 04', 'Ar-condicionado, TV, frigobar', '00001', '0', 4, 0, 'A', '04', 0, NOW() - INTERVAL 7 MINUTE),
  ('05', 'Suíte 05', 'Ar-condicionado, TV, frigobar', '00001', '0', 5, 0, 'A', '05', 0, NOW() - INTERVAL 6 MINUTE),
  ('06', 'Suíte 06', 'Hidromassagem, TV, frigobar', '00001', '0', 6, 0, 'A', '06', 0, NOW() - INTERVAL 5 MINUTE),
  ('07', 'Suíte 07', 'Hidromassagem, TV, frigobar', '00001', '0', 7, 0, 'A', '07', 0, NOW() - INTERVAL 4 MINUTE),
  ('08', 'Suíte 08', 'Hidromassagem, TV, frigobar', '00001', '0', 8, 0, 'A', '08', 0, NOW() - INTERVAL 3 MINUTE),
  ('09', 'Suíte 09', 'Hidromassagem, TV, frigobar', '00001', '0', 9, 0, 'A', '09', 0, NOW() - INTERVAL 2 MINUTE),
  ('10', 'Suíte 10', 'Hidromassagem, TV, frigobar', '00001', '0', 10, 0, 'A', '10', 0, NOW() - INTERVAL 1 MINUTE);
