#!/usr/bin/python3
"""Local SMTP server for tests: listens on a free loopback port, prints it,
and writes every message it accepts as JSON (decoded headers, body, and the
attachments as files) into a folder. Optional LOGIN/PLAIN authentication,
STARTTLS with a certificate of its own (cert.pem in the folder), and
recipients it refuses."""
import argparse
import json
import os
import socket
import ssl
import subprocess
import sys
from email import policy
from email.parser import BytesParser

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult


class Handler:
    def __init__(self, folder, refuse):
        self.folder = folder
        self.refuse = {r.lower() for r in refuse}

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.lower() in self.refuse:
            return "550 5.1.1 Mailbox unavailable"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        n = len([f for f in os.listdir(self.folder) if f.endswith(".json")])
        msg = BytesParser(policy=policy.default).parsebytes(envelope.original_content or envelope.content)
        attachments = []
        body = ""
        for part in msg.walk():
            if part.is_multipart():
                continue
            name = part.get_filename()
            if name:
                path = os.path.join(self.folder, "%04d-%d-%s" % (n, len(attachments), os.path.basename(name)))
                with open(path, "wb") as f:
                    f.write(part.get_payload(decode=True) or b"")
                attachments.append({"filename": name, "type": part.get_content_type(), "path": path})
            elif part.get_content_type() == "text/plain" and not body:
                body = part.get_content()
        login = session.auth_data if isinstance(session.auth_data, str) else ""
        record = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "from": str(msg.get("From", "")),
            "to": str(msg.get("To", "")),
            "subject": str(msg.get("Subject", "")),
            "body": body,
            "attachments": attachments,
            "login": login,  # "MECHANISM:user"
            "tls": session.ssl is not None,
        }
        tmp = os.path.join(self.folder, "%04d.tmp" % n)
        with open(tmp, "w", encoding="utf-8") as f:
            json.dump(record, f)
        os.replace(tmp, os.path.join(self.folder, "%04d.json" % n))
        return "250 Message accepted"


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--folder", required=True)
    p.add_argument("--user")
    p.add_argument("--password")
    p.add_argument("--refuse", action="append", default=[])
    p.add_argument("--tls", action="store_true")
    a = p.parse_args()

    def authenticator(server, session, envelope, mechanism, auth_data):
        ok = auth_data.login.decode() == a.user and auth_data.password.decode() == a.password
        return AuthResult(success=ok, auth_data="%s:%s" % (mechanism, auth_data.login.decode()))

    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    kwargs = {}
    if a.user is not None:
        kwargs = dict(authenticator=authenticator, auth_require_tls=a.tls, auth_required=True)
    if a.tls:
        cert = os.path.join(a.folder, "cert.pem")
        key = os.path.join(a.folder, "key.pem")
        subprocess.run(["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                        "-nodes", "-keyout", key, "-out", cert, "-days", "2", "-subj", "/CN=127.0.0.1",
                        "-addext", "subjectAltName=IP:127.0.0.1"], check=True, capture_output=True)
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(cert, key)
        kwargs.update(tls_context=context, require_starttls=True)
    c = Controller(Handler(a.folder, a.refuse), hostname="127.0.0.1", port=port, **kwargs)
    c.start()
    print(port, flush=True)
    # Runs until the test closes our stdin.
    sys.stdin.read()
    c.stop()


if __name__ == "__main__":
    main()
